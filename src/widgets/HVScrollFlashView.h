#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ScrollView.h"
#include "platform/Timer.h"

namespace ui {
class Label;
}

namespace hv {

class HVPageControl;

class HVScrollerFlashViewDelegate {
 public:
  virtual ~HVScrollerFlashViewDelegate() = default;
  // The tapped picture's place in the page list: 0 the copy of the last item, 1 to n the items, n + 1 the
  // copy of the first.
  virtual void ScrollerFlashViewDidClicked(int tag) = 0;
};

// An endlessly wrapping picture banner: it advances every 4 seconds while it is in a view tree, shows the
// current item's title in a strip and its dots, and reports taps. With no items it shows a placeholder picture,
// no timer and no dots.
class HVScrollFlashView : public ui::View, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  struct Item {
    std::string picPath;
    std::string title;
  };
  static constexpr double kInterval = 4;
  static constexpr double kStripHeight = 25;

  HVScrollFlashView(const ui::Rect& frame, std::vector<Item> items, std::string cellStyle);
  ~HVScrollFlashView() override;

  HVScrollerFlashViewDelegate* delegate = nullptr;  // not owned
  int currentPageIndex() const { return currentPageIndex_; }
  ui::ScrollView* scrollView() const { return scroll_; }
  ui::Label* titleLabel() const { return title_; }
  HVPageControl* pageControl() const { return dots_; }
  bool isTimerRunning() const { return timer_ && timer_->isValid(); }

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

 protected:
  void didMoveToSuperview() override;

 private:
  void build();
  void advance();
  void startTimer();
  void stopTimer();

  std::vector<Item> items_;
  std::string cellStyle_;
  ui::ScrollView* scroll_ = nullptr;
  ui::Label* title_ = nullptr;
  HVPageControl* dots_ = nullptr;
  int currentPageIndex_ = 1;
  std::shared_ptr<ui::Timer> timer_;
};

}  // namespace hv
