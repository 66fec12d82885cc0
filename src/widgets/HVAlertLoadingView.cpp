/*
 * Puts a single overlay over the window and drives it through its states: a spinner with text, a
 * text alone, a cancel hint after a tap, and gone. Both show paths build their box in initView,
 * which stores it in the guarded overlay_ pointer. Delayed calls hold their own guarded pointer
 * and compare it with overlay_ before acting, so a timer started for one box never touches a later
 * one.
 */
#include "widgets/HVAlertLoadingView.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/DelayedCall.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace hv {

namespace {
const char* const kLoadingKey = "HV_AlertLoading";
const char* const kHintKey = "HV_AlertClickCancel";
}  // namespace

HVAlertLoadingView& HVAlertLoadingView::sharedInstance() {
  static HVAlertLoadingView instance;
  return instance;
}

// A fresh box over the window, below the status bar; the previous one goes at once, unless it is fading out and
// goes by itself.
ui::LoadingOverlay* HVAlertLoadingView::initView(const std::string& text) {
  // A box already fading is left to finish; overlay_ simply moves on to the new one below.
  if (overlay_ && !overlay_->isDismissing()) dismissAtOnce();
  auto* overlay = ui::LoadingOverlay::show(text);
  overlay_ = overlay;
  const ui::Size screen = ui::Screen::main().bounds().size;
  const double w = std::round(screen.width);
  const double h = std::round(screen.height - kStatusBarHeight);
  overlay->setFrame(ui::Rect{0, kStatusBarHeight, w, h});
  overlay->setBackgroundColor(ui::Color::clear());

  ui::View* box = overlay->box();
  box->setSize({kBoxWidth, kBoxHeight});
  box->setCenter({w / 2, kStatusBarHeight + h / 2});
  box->setBackgroundColor(ui::Color::clear());
  box->setCornerRadius(0);
  box->setContentsImage(ui::Image::named("fr_forum_loading_wait.png").stretchable(kBoxWidth / 2, kBoxHeight / 2));
  overlay->label()->setFrame(ui::Rect{0, 70, kBoxWidth, 20});
  overlay->label()->setFont(ui::Font::boldSystemFont(16));
  overlay->spinner()->setCenter({kBoxWidth / 2, kBoxHeight / 2 - 10});
  // The spinner starts out still, and showLoadingView sets it going; onclickItem later reads that
  // as the sign of a running load.
  overlay->spinner()->stopAnimating();
  return overlay;
}

void HVAlertLoadingView::showLoadingView() { showLoadingView(HVLocalizedString(kLoadingKey)); }

void HVAlertLoadingView::showLoadingView(const std::string& text) {
  // A box already up keeps its own text, and the new text is dropped.
  if (isOnScreen()) return;
  ui::LoadingOverlay* overlay = initView(text);
  overlay->setBoxTapped([this](int) { onclickItem(); });
  overlay->spinner()->startAnimating();
}

void HVAlertLoadingView::showLabelView(const std::string& text) {
  showLabelView(text, static_cast<float>(kLabelSeconds));
}

void HVAlertLoadingView::showLabelView(const std::string& text, float seconds) {
  ui::LoadingOverlay* overlay = initView(text);
  overlay->spinner()->setHidden(true);
  overlay->label()->setFrame(ui::Rect{0, 0, kBoxWidth, kBoxHeight});
  overlay->label()->setNumberOfLines(1);
  QPointer<ui::LoadingOverlay> shown(overlay);
  ui::DelayedCall::performAfterDelay(seconds, [this, shown] {
    // Say label A shows at 0 s and label B at 1 s, both for 1.5 s: A's call at 1.5 s finds B in
    // overlay_ and does nothing, and B goes at 2.5 s.
    if (shown && shown == overlay_) dismiss();
  });
}

void HVAlertLoadingView::dismiss() {
  if (overlay_) overlay_->dismiss();
}

void HVAlertLoadingView::dismissAtOnce() {
  if (!overlay_) return;
  overlay_->removeFromSuperview();
  overlay_->deleteLater();
}

void HVAlertLoadingView::dismissAndAlert(const std::string& text) {
  // With no box, or one already fading, there is no dismissal to wait for, so the label shows at
  // once. Otherwise it is handed to the dismissal as its completion.
  if (!overlay_ || overlay_->isDismissing()) {
    showLabelView(text);
    return;
  }
  overlay_->dismiss([this, text] { showLabelView(text); });
}

void HVAlertLoadingView::onclickItem() {
  if (!overlay_) return;
  const std::string hint = HVLocalizedString(kHintKey);
  // The text itself tells a first tap from a second: while it is still the hint, a tap dismisses.
  // Once kHintSeconds have passed the loading text is back, and the next tap counts as a first one
  // again.
  if (overlay_->spinner()->isAnimating() && overlay_->text() != hint) {
    overlay_->setText(hint);
    QPointer<ui::LoadingOverlay> shown(overlay_);
    ui::DelayedCall::performAfterDelay(kHintSeconds, [this, shown] {
      if (shown && shown == overlay_) reloadLoadingView();
    });
  } else if (overlay_->text() == hint) {
    dismiss();
  }
}

void HVAlertLoadingView::reloadLoadingView() {
  if (overlay_) overlay_->setText(HVLocalizedString(kLoadingKey));
}

}  // namespace hv
