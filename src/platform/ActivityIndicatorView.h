#pragma once
#include "platform/RepaintTicker.h"
#include "platform/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinning wheel of twelve spokes; hidden while stopped unless told otherwise.
class ActivityIndicatorView : public View {
  Q_OBJECT

 public:
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style);
  const Color& color() const { return color_; }
  void setColor(const Color& color);
  // The brightest spoke now (0 to 11, clockwise from the top); it steps twelve times a second.
  int leadingSpoke() const;
  Size sizeThatFits(Size size) const override;

  static constexpr int kSpokes = 12;

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  ActivityIndicatorStyle style_;
  Color color_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  double start_ = 0;
  RepaintTicker* ticker_;
};

}  // namespace ui
