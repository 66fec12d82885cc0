#pragma once
#include <memory>
#include <string>

#include "core/HVOwner.h"
#include "platform/ImageView.h"
#include "platform/Window.h"

namespace hv {

// The sign-in's reward: a picture falls onto a dimmed overlay window, rests, wiggles (at a tap or 0.3 s after
// resting), then grows and fades while the overlay clears, and the app's window is key again.
class HVCreditsAnimation : public std::enable_shared_from_this<HVCreditsAnimation> {
 public:
  static constexpr double kDropSeconds = 0.8;
  static constexpr double kWaitSeconds = 0.3;

  // The text is not shown; the sign-in passes "1". The animation keeps itself alive until its overlay goes.
  static void showCreditsAnimation(const std::string& text);
  // The overlay now on screen, if any (tests and the tour look at it).
  static ui::Window* currentWindow();

  ~HVCreditsAnimation();

 private:
  HVCreditsAnimation() = default;
  void start();
  void dropEnded();
  void closeTheAnimationView();
  void rotationEnded();
  void finish();

  HVOwner owner_;
  std::shared_ptr<HVCreditsAnimation> self_;  // until the overlay is gone
  std::unique_ptr<ui::Window> window_;
  ui::View* container_ = nullptr;
  ui::ImageView* picture_ = nullptr;
  bool closing_ = false;
};

}  // namespace hv
