/*
 * Sizes and paints the dots from its own style, colours and measures. Changes to the count,
 * diameter or spacing go through resize, while colours and style only ask for a repaint. The base
 * class holds the current page and displayed_ the one drawn as current. With
 * defersCurrentPageDisplay set, the two may differ until updateCurrentPageDisplay is called.
 */
#include "widgets/HVPageControl.h"

#include <QPainter>
#include <algorithm>

namespace hv {

HVPageControl::HVPageControl(int type) : ui::PageControl(ui::Rect{}), type_(type) {
  setBackgroundColor(ui::Color::clear());
}

void HVPageControl::setType(int type) {
  type_ = type;
  update();
}

void HVPageControl::setOnColor(const ui::Color& color) {
  onColor_ = color;
  update();
}

void HVPageControl::setOffColor(const ui::Color& color) {
  offColor_ = color;
  update();
}

void HVPageControl::setIndicatorDiameter(double diameter) {
  diameter_ = diameter;
  resize();
}

void HVPageControl::setIndicatorSpace(double space) {
  space_ = space;
  resize();
}

void HVPageControl::setNumberOfPages(int pages) {
  ui::PageControl::setNumberOfPages(std::max(0, pages));
  // Read again in case the new count has moved the current page, even when display is deferred.
  displayed_ = currentPage();
  resize();
  if (hidesForSinglePage() && numberOfPages() < 2) setHidden(true);
}

void HVPageControl::setCurrentPage(int page) {
  if (page == currentPage()) return;
  ui::PageControl::setCurrentPage(page);
  if (!defersCurrentPageDisplay) updateCurrentPageDisplay();
}

void HVPageControl::updateCurrentPageDisplay() {
  displayed_ = currentPage();
  update();
}

void HVPageControl::touchesEnded(const ui::Touch& touch) {
  // The base class goes first because it may change the page, and the drawn dot has to follow the
  // result.
  ui::PageControl::touchesEnded(touch);
  if (!defersCurrentPageDisplay) updateCurrentPageDisplay();
}

ui::Size HVPageControl::sizeForNumberOfPages(int pages) const {
  const double d = indicatorDiameter();
  // Three pages at the default measures give 3 * 4 + 2 * 12 + 44 = 80 wide and max(8, 44) = 44
  // high.
  return {pages * d + (pages - 1) * indicatorSpace() + 44, std::max(d + 4, 44.0)};
}

void HVPageControl::resize() {
  setSize(sizeForNumberOfPages(numberOfPages()));
  update();
}

ui::Rect HVPageControl::dotRect(int page) const {
  const int n = numberOfPages();
  const double d = indicatorDiameter();
  const double s = indicatorSpace();
  // Centres the row of dots: in a width of 80, three default dots take 36, so they start at 22, 38
  // and 54. The max keeps zero pages from counting a negative gap.
  const double left = bounds().midX() - (n * d + s * std::max(n - 1, 0)) / 2;
  return ui::Rect{left + page * (d + s), bounds().midY() - d / 2, d, d};
}

void HVPageControl::drawRect(QPainter& painter, const ui::Rect&) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Types 2 and 3 draw the current dot as a ring, and types 0 and 2 enlarge the others. A filled
  // current dot is enlarged as well, a ring is not.
  const bool ringCurrent = type_ == 2 || type_ == 3;
  const bool growOthers = type_ == 0 || type_ == 2;
  for (int i = 0; i < numberOfPages(); ++i) {
    const bool current = i == displayed_;
    ui::Rect r = dotRect(i);
    // The negative inset adds half a point on each side, so a dot of 4 is drawn 5 wide.
    if ((current && !ringCurrent) || (!current && growOthers)) r = r.insetBy(-0.5, -0.5);
    const QRectF box(r.x(), r.y(), r.width(), r.height());
    if (current && ringCurrent) {
      painter.setPen(QPen(onColor_.value_or(ui::Color::clear()).toQColor(), 1));
      painter.setBrush(Qt::NoBrush);
    } else {
      // The painter keeps its pen and brush between dots, so each branch sets both.
      painter.setPen(Qt::NoPen);
      painter.setBrush((current ? onColor_.value_or(ui::Color::clear()) : offColor_).toQColor());
    }
    painter.drawEllipse(box);
  }
}

}  // namespace hv
