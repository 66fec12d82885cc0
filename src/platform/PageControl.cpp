/*
 * Keeps the current page within the page count and repaints after each change of pages or colours.
 * Drawing places its dots with dotRect(), which centres the row in the bounds. Setting the page in
 * code sends no event; a tap that really changes the page does.
 */
#include "platform/PageControl.h"

#include <algorithm>

namespace ui {

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  // Clamps the current page again: at page 4 of 5, a drop to 3 pages moves it to 2.
  setCurrentPage(current_);
  update();
}

void PageControl::setCurrentPage(int page) {
  // The inner max keeps the upper bound from falling below 0 when there are no pages.
  current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
  update();
}

void PageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  update();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
  tint_ = color;
  update();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
  currentTint_ = color;
  update();
}

Size PageControl::sizeForNumberOfPages(int pages) {
  return {pages > 0 ? (pages - 1) * kPitch + kDot : 0, 37};
}

Rect PageControl::dotRect(int page) const {
  // Five pages make a row of 4 * 16 + 7 = 71, so in bounds 100 wide the first dot starts at 14.5.
  const double row = sizeForNumberOfPages(pages_).width;
  const Rect b = bounds();
  return {b.midX() - row / 2 + page * kPitch, b.midY() - kDot / 2, kDot, kDot};
}

void PageControl::touchesEnded(const Touch& touch) {
  // Read before the base class handles the release, as that may end the tracking.
  const bool wasTracking = isTracking();
  Control::touchesEnded(touch);
  if (!wasTracking || !bounds().contains(touch.locationInView(this))) return;
  const int page = std::clamp(current_ + (touch.locationInView(this).x < bounds().midX() ? -1 : 1), 0,
                              std::max(0, pages_ - 1));
  // A tap to the left on the first page or to the right on the last is clamped back to the same
  // page and sends nothing.
  if (page == current_) return;
  setCurrentPage(page);
  sendActionsForControlEvents(ValueChanged);
}

void PageControl::drawRect(QPainter& painter, const Rect&) {
  if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < pages_; ++i) {
    painter.setBrush((i == current_ ? currentTint_ : tint_).toQColor());
    painter.drawEllipse(dotRect(i).toQt());
  }
}

}  // namespace ui
