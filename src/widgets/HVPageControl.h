#pragma once
#include <optional>

#include "platform/PageControl.h"

namespace hv {

// The banner's dots, drawn by itself in one of four styles (current dot filled or a ring, the others filled,
// each a half point larger or not), with its own colours, dot size and spacing.
class HVPageControl : public ui::PageControl {
  Q_OBJECT

 public:
  explicit HVPageControl(int type = 0);

  int type() const { return type_; }
  void setType(int type);
  void setOnColor(const ui::Color& color);
  void setOffColor(const ui::Color& color);
  double indicatorDiameter() const { return diameter_ > 0 ? diameter_ : 4; }
  void setIndicatorDiameter(double diameter);
  double indicatorSpace() const { return space_ > 0 ? space_ : 12; }
  void setIndicatorSpace(double space);
  bool defersCurrentPageDisplay = false;
  void setCurrentPage(int page);
  void updateCurrentPageDisplay();
  int displayedPage() const { return displayed_; }
  void setNumberOfPages(int pages);
  ui::Size sizeForNumberOfPages(int pages) const;
  ui::Rect dotRect(int page) const;
  void touchesEnded(const ui::Touch& touch) override;

 protected:
  void drawRect(QPainter& painter, const ui::Rect& rect) override;

 private:
  void resize();

  int type_ = 0;
  std::optional<ui::Color> onColor_;
  ui::Color offColor_ = ui::Color::white();
  double diameter_ = 0;
  double space_ = 0;
  int displayed_ = 0;
};

}  // namespace hv
