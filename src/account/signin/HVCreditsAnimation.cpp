/*
 * Runs the reward as a chain in which the end of each step starts the next: start, dropEnded,
 * closeTheAnimationView, rotationEnded, finish. The object owns its window and holds a shared
 * pointer to itself, which finish gives up so that both can go. A static pointer names the window
 * on show without owning it.
 */
#include "account/signin/HVCreditsAnimation.h"

#include <cmath>
#include <numbers>

#include "framework/HVAppGlobals.h"
#include "platform/Animation.h"
#include "platform/DelayedCall.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"

namespace hv {

namespace {

constexpr const char* kDrop = "Drop";
constexpr const char* kRotation = "Rotation";
constexpr double kWiggle = std::numbers::pi / 8;

// Returns a reference, so callers can both read the pointer and set it.
ui::Window*& shownWindow() {
  static ui::Window* window = nullptr;
  return window;
}

}  // namespace

void HVCreditsAnimation::showCreditsAnimation(const std::string& /*text*/) {
  std::shared_ptr<HVCreditsAnimation> animation(new HVCreditsAnimation());
  // The local pointer ends with this function; from then on self_ alone keeps the object alive.
  animation->self_ = animation;
  animation->start();
}

ui::Window* HVCreditsAnimation::currentWindow() { return shownWindow(); }

HVCreditsAnimation::~HVCreditsAnimation() {
  // A later animation may have put its own window here, so the pointer is cleared only while it
  // still names this one.
  if (shownWindow() == window_.get()) shownWindow() = nullptr;
}

void HVCreditsAnimation::start() {
  const ui::Rect screen = ui::Screen::main().bounds();
  window_ = std::make_unique<ui::Window>(screen);
  window_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
  window_->makeKeyAndVisible();
  shownWindow() = window_.get();
  const auto image = ui::Image::named("fr_forum_signin_succeed");
  const double w = image.size().width / 2, h = image.size().height / 2, W = screen.width(), H = screen.height();
  container_ = new ui::View(ui::Rect{W / 2 - w / 2, -h, w, h});
  container_->setTag(1011);
  picture_ = new ui::ImageView(ui::Rect{0, 0, w, h});
  picture_->setImage(image);
  picture_->setTag(1033);
  picture_->setUserInteractionEnabled(false);
  container_->addSubview(picture_);
  window_->addSubview(container_);

  ui::KeyframeAnimation drop;
  drop.keyPath = "position.y";
  // With a picture 150 high on a screen of 800, the centre falls from -75, just above the screen,
  // to 400 in the first 0.4 s and stays there for the other 0.4 s.
  drop.values = {{-h / 2}, {H / 2}, {H / 2}};
  drop.keyTimes = {0, 0.5, 1};
  drop.curves = {ui::AnimationCurve::EaseInOut};
  drop.duration = kDropSeconds;
  drop.removedOnCompletion = false;
  drop.didStop = owner_.guard([this](bool finished) {
    if (finished) dropEnded();
  });
  ui::Animation::addAnimation(*container_, kDrop, std::move(drop));
}

void HVCreditsAnimation::dropEnded() {
  const ui::Rect screen = ui::Screen::main().bounds();
  // The animation is taken off and the centre set to the point where it ended, so the picture
  // rests in place.
  ui::Animation::removeAnimation(*container_, kDrop);
  container_->setCenter({screen.width() / 2, screen.height() / 2});
  // Taps count only from here on; during the fall the picture ignores them.
  picture_->setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(picture_, owner_.guard([this](ui::GestureRecognizer&) { closeTheAnimationView(); }));
  ui::DelayedCall::performAfterDelay(kWaitSeconds, owner_.guard([this] { closeTheAnimationView(); }), this);
}

void HVCreditsAnimation::closeTheAnimationView() {
  // A tap and the timer can both lead here, and further taps may follow, but the closing must run
  // once.
  if (closing_) return;
  closing_ = true;
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  ui::KeyframeAnimation rotation;
  rotation.keyPath = "transform.rotation";
  rotation.values = {{kWiggle}, {-kWiggle}, {kWiggle}};
  rotation.keyTimes = {0, 0.5, 1};
  rotation.curves = {ui::AnimationCurve::EaseInOut};
  rotation.duration = 0.15;
  rotation.removedOnCompletion = false;
  rotation.didStop = owner_.guard([this](bool) { rotationEnded(); });
  ui::Animation::addAnimation(*picture_, kRotation, std::move(rotation));
}

void HVCreditsAnimation::rotationEnded() {
  ui::Animation::removeAnimation(*picture_, kRotation);
  // Starts from the angle of the last wiggle frame, so the growth begins without a jump.
  picture_->setTransform(ui::makeRotation(kWiggle));
  ui::Animation::animateWithDuration(1.0, [this] {
    picture_->setTransform(ui::makeRotation(kWiggle) * ui::makeScale(5, 5));
    picture_->setAlpha(0);
  });
  // Waits 0.5 s and lasts 0.5 s, so it ends together with the growth of 1 s, and finish comes
  // after both.
  ui::Animation::animateWithDuration(
      0.5, 0.5, {}, [this] { container_->setAlpha(0); },
      owner_.guard([this](bool) { finish(); }));
}

void HVCreditsAnimation::finish() {
  window_->resignKeyWindow();
  window_->setHidden(true);
  if (ui::Window* app = HVAppGlobals::shared().window()) app->makeKeyAndVisible();
  shownWindow() = nullptr;
  // The overlay and this object go once the call that got here has returned.
  ui::DelayedCall::performAfterDelay(0, [self = std::move(self_)] {});
}

}  // namespace hv
