#pragma once
#include "platform/Control.h"

namespace ui {

// A row of dots, one per page, the current one brighter. A tap left or right of the middle turns one page and
// sends value-changed.
class PageControl : public Control {
  Q_OBJECT

 public:
  explicit PageControl(const Rect& frame = {});

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  void setCurrentPage(int page);  // clamped to the pages
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);
  void setPageIndicatorTintColor(const Color& color);
  void setCurrentPageIndicatorTintColor(const Color& color);
  static Size sizeForNumberOfPages(int pages);
  // Where dot i is drawn, in bounds coordinates.
  Rect dotRect(int page) const;
  Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
  void touchesEnded(const Touch& touch) override;

  static constexpr double kDot = 7;
  static constexpr double kPitch = 16;

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  Color tint_ = Color::white().withAlpha(0.35);
  Color currentTint_ = Color::white();
};

}  // namespace ui
