#pragma once
// The portal list's first row: the module's featured pictures as a paged banner, half the screen wide high.
#include <functional>
#include <vector>

#include "api/HVPicListMode.h"
#include "platform/TableViewCell.h"
#include "widgets/HVScrollFlashView.h"

namespace hv {

class HVNewsListPortalsCell : public ui::TableViewCell, public HVScrollerFlashViewDelegate {
  Q_OBJECT

 public:
  explicit HVNewsListPortalsCell(const std::string& reuseIdentifier = "NewsListPortalsCell");

  static double getCellHeightWithCellStyle(const std::string& style);
  // The same slides in the same order keep the banner as it is.
  void setValuesWithCellItem(const std::vector<HVPicListMode>& items, const std::string& style);
  // The tapped slide, or nothing when the tap is out of range.
  std::function<void(const HVPicListMode*)> portalScrollViewCellClickWithItem;
  HVScrollFlashView* slideView() const { return slideView_; }
  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

  void ScrollerFlashViewDidClicked(int tag) override;

 private:
  HVScrollFlashView* slideView_ = nullptr;
  std::vector<HVPicListMode> cellItems_;
};

}  // namespace hv
