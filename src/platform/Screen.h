#pragma once
#include "platform/Geometry.h"

namespace ui {

enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

// The phone's screen: its size in points and its pixels per point. The window and the soft keyboard are
// placed on it; tests may give it another size.
class Screen {
 public:
  static Screen& main();

  Rect bounds() const { return bounds_; }
  double scale() const { return scale_; }
  // The thinnest line the screen draws: 0.33 on screens wider than 375 points, 0.5 otherwise.
  double hairline() const { return bounds_.width() > 375 ? 0.33 : 0.5; }
  double statusBarHeight() const { return 20; }
  // The status bar: which way it is turned, and whether it is hidden (screens set both).
  InterfaceOrientation statusBarOrientation() const { return orientation_; }
  void setStatusBarOrientation(InterfaceOrientation orientation) { orientation_ = orientation; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  // The one system major version the client is built for (the 7-or-later branches).
  static constexpr int kSystemMajorVersion = 7;
  void setBoundsForTesting(Rect bounds, double scale = 2);
  void resetForTesting();

  static constexpr Rect kDefaultBounds{0, 0, 375, 667};

 private:
  Rect bounds_ = kDefaultBounds;
  double scale_ = 2;
  InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
  bool statusBarHidden_ = false;
};

}  // namespace ui
