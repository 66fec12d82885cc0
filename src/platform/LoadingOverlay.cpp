/*
 * Covers a host view with a dark box holding a spinner and a text while work runs. A cover is made
 * through show, which fits it to the host, starts the spinner and fades it in. It stays until
 * dismiss fades it out, takes it off the host and deletes it, so a caller must not use the pointer
 * after that.
 */
#include "platform/LoadingOverlay.h"

#include <QPointer>

#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/Window.h"

namespace ui {

namespace {
constexpr double kBoxWidth = 140;
constexpr double kBoxHeight = 110;
}  // namespace

LoadingOverlay::LoadingOverlay() {
  box_ = new View(Rect{0, 0, kBoxWidth, kBoxHeight});
  box_->setBackgroundColor(Color(0, 0, 0, 0.75));
  box_->setCornerRadius(8);
  // With all margins flexible the box keeps its place in the middle when the cover is resized.
  box_->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
  spinner_ = new ActivityIndicatorView(ActivityIndicatorStyle::WhiteLarge);
  spinner_->setCenter({kBoxWidth / 2, 42});
  label_ = new Label(Rect{8, 72, kBoxWidth - 16, 30});
  label_->setTextColor(Color::white());
  label_->setFont(Font::systemFont(14));
  label_->setTextAlignment(TextAlignment::Center);
  box_->addSubview(spinner_);
  box_->addSubview(label_);
  addSubview(box_);
}

LoadingOverlay* LoadingOverlay::show(const std::string& text, View* host) {
  if (host == nullptr) {
    host = Window::panelWindow();
  }
  auto* overlay = new LoadingOverlay();
  overlay->setText(text);
  // Without a host or a panel window the cover is still made and returned, but no view holds it.
  if (host != nullptr) {
    overlay->setFrame(host->bounds());
    overlay->box_->setCenter(overlay->bounds().center());
    host->addSubview(overlay);
  }
  overlay->spinner_->startAnimating();
  overlay->setAlpha(0);
  Animation::animateWithDuration(kFadeDuration, [overlay] { overlay->setAlpha(1); });
  return overlay;
}

void LoadingOverlay::setText(const std::string& text) {
  text_ = text;
  label_->setText(text);
}

void LoadingOverlay::dismiss(std::function<void()> completion) {
  // A second call returns at once, and its completion is dropped without being run.
  if (dismissing_) {
    return;
  }
  dismissing_ = true;
  // The cover may be deleted while it fades (its host went): then only the completion is left to run.
  QPointer<LoadingOverlay> self(this);
  Animation::animateWithDuration(
      kFadeDuration, [this] { setAlpha(0); },
      [self, completion](bool) {
        if (self) {
          self->spinner_->stopAnimating();
          self->removeFromSuperview();
          self->setHidden(true);
          // Deletion waits for the event loop, so code still running on the cover can finish
          // first.
          self->deleteLater();
        }
        if (completion) completion();
      });
}

// Touches stop here: the screen under the cover waits for the work.
void LoadingOverlay::touchesBegan(const Touch&) {}
void LoadingOverlay::touchesMoved(const Touch&) {}
void LoadingOverlay::touchesCancelled(const Touch&) {}

void LoadingOverlay::touchesEnded(const Touch& touch) {
  // Both the touch and the box's frame are in the cover's coordinates; taps beside the box are
  // swallowed without a report.
  if (boxTapped_ && box_->frame().contains(touch.locationInView(this))) {
    boxTapped_(touch.tapCount);
  }
}

}  // namespace ui
