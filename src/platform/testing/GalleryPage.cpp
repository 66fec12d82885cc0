/*
 * Builds one tall view from the top down. The running height y_ says where the next caption, view
 * or row goes, and each of them pushes it on by its own height and a gap. The root starts with
 * height 0, so finish() has to come last to give it its real one.
 */
#include "platform/testing/GalleryPage.h"

#include "platform/Label.h"
#include "platform/Screen.h"

namespace ui::testing {

namespace {
constexpr double kMargin = 12;
}

GalleryPage::GalleryPage() : root_(new View(Rect{0, 0, width(), 0})) {
  root_->setBackgroundColor(Color::fromRGB255(245, 245, 245));
}

double GalleryPage::width() { return Screen::main().bounds().width(); }

void GalleryPage::caption(const std::string& text) {
  auto* label = new Label(Rect{kMargin, y_ + 8, width() - 2 * kMargin, 18});
  label->setFont(Font::boldSystemFont(12));
  label->setTextColor(Color::skin("fr_forum_board_ohter_normal_color"));
  label->setText(text);
  root_->addSubview(label);
  y_ += 30;
}

void GalleryPage::place(View* view, double height) {
  view->setY(y_);
  // An x of 0 counts as not set and becomes the margin.
  if (view->x() == 0) view->setX(kMargin);
  root_->addSubview(view);
  y_ += height + 8;
}

void GalleryPage::row(const std::vector<View*>& views, double height) {
  double x = kMargin;
  for (View* v : views) {
    // Centres each view in the row: one 20 high in a row of 40 sits 10 below y_.
    v->setOrigin({x, y_ + (height - v->h()) / 2});
    root_->addSubview(v);
    x += v->w() + 10;
  }
  y_ += height + 8;
}

View* GalleryPage::finish() {
  root_->setH(y_ + kMargin);
  return root_;
}

}  // namespace ui::testing
