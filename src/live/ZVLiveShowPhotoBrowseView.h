#pragma once
// The photos of a video off the air: a row of cards under a title, with the first photo's date and a page counter.
#include <vector>

#include "api/live/ZVVideoInfoIconModel.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

class ZVLiveShowPhotoBrowseView : public ui::View, public ui::ScrollViewDelegate {
 public:
  explicit ZVLiveShowPhotoBrowseView(const ui::Rect& frame);

  void loadViewWithItems(std::vector<ZVVideoInfoIconModel> items);
  const std::vector<ZVVideoInfoIconModel>& items() const { return items_; }

  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::Label* timeLabel() const { return timeLabel_; }
  ui::Label* pageLabel() const { return pageLabel_; }

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  ui::Label* label(const ui::Rect& frame, double fontSize, ui::TextAlignment alignment);

  std::vector<ZVVideoInfoIconModel> items_;
  ui::ScrollView* scrollView_;
  ui::Label* timeLabel_;
  ui::Label* pageLabel_;
};

}  // namespace hv
