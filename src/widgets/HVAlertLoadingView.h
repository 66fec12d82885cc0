#pragma once
#include <QPointer>
#include <string>

#include "platform/LoadingOverlay.h"

namespace hv {

// The client's one loading indicator: a dark box with a spinner and a text over the window while a long action
// runs, or a text alone for a moment. A first tap on the box shows a hint for a second; a second tap within it
// hides the box (the action behind it goes on).
class HVAlertLoadingView {
 public:
  static constexpr double kBoxWidth = 120;
  static constexpr double kBoxHeight = 100;
  static constexpr double kStatusBarHeight = 20;
  static constexpr double kLabelSeconds = 1.5;
  static constexpr double kHintSeconds = 1.0;

  static HVAlertLoadingView& sharedInstance();

  void showLoadingView();
  void showLoadingView(const std::string& text);
  void showLabelView(const std::string& text);
  void showLabelView(const std::string& text, float seconds);
  void dismiss();
  // No fade: for a box over a screen that is leaving, which would linger as a fading shadow over the next one.
  void dismissAtOnce();
  void dismissAndAlert(const std::string& text);

  // What shows now, for tests and hosts: nullptr when nothing is on screen.
  ui::LoadingOverlay* overlay() const { return overlay_; }
  bool isOnScreen() const { return overlay_ != nullptr && overlay_->superview() != nullptr; }

 private:
  HVAlertLoadingView() = default;
  ui::LoadingOverlay* initView(const std::string& text);
  void onclickItem();
  void reloadLoadingView();

  QPointer<ui::LoadingOverlay> overlay_;
};

}  // namespace hv
