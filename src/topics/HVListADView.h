#pragma once
// The table row that hosts the ad kit's view for one ad slot of a list, in the look of the list's style.
#include <functional>
#include <memory>
#include <string>

#include "platform/ImageView.h"
#include "platform/TableViewCell.h"
#include "topics/HVListADViewModel.h"

namespace hv {

class TSLADView;

class HVListADView : public ui::TableViewCell {
  Q_OBJECT

 public:
  // heightChanged: the ad kit gave the slot a new height after it was measured (the list reloads that row).
  HVListADView(const std::string& reuseIdentifier,
               std::function<void(const std::shared_ptr<HVListADViewModel>&)> heightChanged);

  // Fills the row for the list's style and measures the slot's ad into the slot.
  void showADWithListType(const std::string& style, const std::shared_ptr<HVListADViewModel>& slot);
  void showADWithPaddingW(double paddingWidth, double paddingHeight, const std::shared_ptr<HVListADViewModel>& slot);
  void setSelected(bool, bool) override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void measure();

  TSLADView* adView_ = nullptr;
  std::shared_ptr<HVListADViewModel> adModel_;
  std::function<void(const std::shared_ptr<HVListADViewModel>&)> heightChanged_;
  double theLastAdViewHight_ = 0;
  ui::View* line_;
  ui::ImageView* cardBgImage_ = nullptr;
  ui::ImageView* backImageView_ = nullptr;
  double stylePaddingWidth_ = 0;
  double stylePaddingHight_ = 0;
  bool card_ = false;
};

}  // namespace hv
