/*
 * Lays out a loading set and a failure set of views on one cover and shows at most one set at a
 * time. The constructor builds both, and setIndicatorType switches between them by hiding views,
 * so nothing is created again later. A tap on the retry button goes through refreshWebView to the
 * delegate. The state stays Failed until somebody sets another type.
 */
#include "widgets/HVIndicatorView.h"

#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/Screen.h"

namespace hv {

namespace {

ui::Label* makeText(const ui::Rect& frame, const std::string& key) {
  auto* label = new ui::Label(frame);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::skin("fr_forum_board_ohter_normal_color"));
  label->setText(HVLocalizedString(key));
  return label;
}

}  // namespace

HVIndicatorView::HVIndicatorView(const ui::Rect& frame) : ui::View(frame) {
  const auto screen = ui::Screen::main().bounds();
  // Subtracting Y centres the views on the screen instead of on the cover, given a parent that
  // starts at the screen's top. With S = 667 and Y = 64 the loading picture gets y = 219.5, which
  // is 283.5 on the screen.
  const double W = screen.width(), S = screen.height(), Y = frame.y();
  setBackgroundColor(ui::Color::white());
  loadImageView_ = new ui::ImageView(ui::Rect{W / 2 - 19, S / 2 - 50 - Y, 38, 38});
  loadImageView_->setImage(ui::Image::named("fr_forum_web_loading"));
  loadLabel_ = makeText({0, loadImageView_->bottom() + 10, frame.width(), 18}, "webView_loading");
  loadfailBtn_ = new ui::Button(ui::Rect{(W - 80) / 2, (S - 80) / 2 - Y, 80, 80});
  loadfailBtn_->addTarget(
      this, [this](ui::Control&) { refreshWebView(); }, ui::TouchUpInside);
  loadfailView_ = new ui::ImageView(ui::Rect{(W - 65) / 2, S / 2 - 45 - Y, 65, 45});
  loadfailView_->setImage(ui::Image::named("fr_forum_web_fail.png"));
  // The picture and the text below overlap the button and are added after it, so they must let
  // touches through for a tap on them to reach it.
  loadfailView_->setUserInteractionEnabled(false);
  loadFailLabel_ = makeText({0, loadfailView_->bottom() + 8, frame.width(), 40}, "webView_load_fail");
  loadFailLabel_->setNumberOfLines(2);
  loadFailLabel_->setUserInteractionEnabled(false);
  for (ui::View* v :
       std::initializer_list<ui::View*>{loadImageView_, loadLabel_, loadfailBtn_, loadfailView_, loadFailLabel_})
    addSubview(v);
  startAnimation();
  // type_ already starts as Hidden, but only this call really hides the view.
  setIndicatorType(Hidden);
}

void HVIndicatorView::startAnimation() { ui::Animation::addRotation(*loadImageView_, "rotationAnimation", 1.0); }

void HVIndicatorView::setIndicatorType(int type) {
  if (type < Hidden || type > Failed) return;
  type_ = type;
  setHidden(type == Hidden);
  // The inner views keep their last state while the cover is hidden. The next visible type sets
  // all five again.
  if (type == Hidden) return;
  const bool failed = type == Failed;
  loadImageView_->setHidden(failed);
  loadLabel_->setHidden(failed);
  loadfailBtn_->setHidden(!failed);
  loadfailView_->setHidden(!failed);
  loadFailLabel_->setHidden(!failed);
}

void HVIndicatorView::refreshWebView() {
  if (delegate_) delegate_->indicatorViewLoadFail();
}

}  // namespace hv
