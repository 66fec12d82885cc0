/*
 * Builds the grid with its pull controls and makes the grid its own scroll delegate, so that
 * scrolling reaches those controls.
 */
#include "widgets/HVWaterFallView.h"

#include "platform/Screen.h"

namespace hv {

HVWaterFallView::HVWaterFallView(const ui::Rect& frame, const std::string& arrowImageName, const ui::Color& textColor,
                                 const std::string& backgroundImage)
    : WFCollectionView(frame), pull_(*this, arrowImageName, textColor, backgroundImage) {
  // The ad slot starts with no height, so it takes no room above the items.
  setADView(new ui::View(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 0}));
  if (!backgroundImage.empty()) setContentsImage(ui::Image::named(backgroundImage));
  setDelegate(this);
}

HVWaterFallView::HVWaterFallView(const ui::Rect& frame) : HVWaterFallView(frame, "", ui::Color::black(), "") {}

void HVWaterFallView::layoutSubviews() {
  // The grid's own pass may change the content size, so the footer is placed after it.
  WFCollectionView::layoutSubviews();
  pull_.placeFooter(headerView() != nullptr ? headerView()->h() : 0);
}

}  // namespace hv
