/*
 * Shows featured pictures as a banner that is rebuilt when its slides change.
 * setValuesWithCellItem compares the new items with those in cellItems_ and then either resizes
 * the banner or replaces it, and a tap is mapped back to an item of cellItems_.
 */
#include "topics/portal/HVNewsListPortalsCell.h"

#include "core/HVGlobal.h"
#include "platform/Screen.h"

namespace hv {

HVNewsListPortalsCell::HVNewsListPortalsCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor(ui::Color::clear());
  contentView()->setBackgroundColor(ui::Color::clear());
}

double HVNewsListPortalsCell::getCellHeightWithCellStyle(const std::string&) {
  // Fits both styles: at width 320 the card banner starts at 10 and is 150 high, ending at 160
  // like the flat one.
  return ui::Screen::main().bounds().width() / 2;
}

void HVNewsListPortalsCell::setValuesWithCellItem(const std::vector<HVPicListMode>& items, const std::string& style) {
  const double W = ui::Screen::main().bounds().width();
  const ui::Rect frame = style == "card" ? ui::Rect{8, 10, W - 16, W / 2 - 10} : ui::Rect{0, 0, W, W / 2};
  bool same = slideView_ && items.size() == cellItems_.size();
  for (std::size_t i = 0; same && i < items.size(); ++i) same = items[i].sourceId == cellItems_[i].sourceId;
  if (same) {
    slideView_->setFrame(frame);
    return;
  }
  cellItems_ = items;
  std::vector<HVScrollFlashView::Item> slides;
  for (const auto& item : items) slides.push_back({HVxgsizeReplacingByBig(item.picPath), item.title.value_or("")});
  // Deletion waits for the event loop, so a refill started from the old banner's own tap does not
  // destroy it in mid-call.
  if (slideView_) slideView_->deleteLater();
  slideView_ = new HVScrollFlashView(frame, std::move(slides), style);
  slideView_->delegate = this;
  if (style == "card") {
    slideView_->setCornerRadius(4);
    slideView_->setClipsToBounds(true);
  }
  contentView()->addSubview(slideView_);
}

void HVNewsListPortalsCell::ScrollerFlashViewDidClicked(int tag) {
  if (!portalScrollViewCellClickWithItem) return;
  // The banner counts a copy of the last slide first.
  const int n = static_cast<int>(cellItems_.size());
  // With 3 slides, tag 1 gives index 0, tag 0 wraps to 2 and tag 4 wraps to 0. No slides gives -1,
  // which also avoids a division by zero.
  const int index = n == 0 ? -1 : (tag - 1 + n) % n;
  portalScrollViewCellClickWithItem(index >= 0 ? &cellItems_[static_cast<std::size_t>(index)] : nullptr);
}

}  // namespace hv
