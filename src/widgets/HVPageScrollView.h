#pragma once
#include <map>

#include "platform/ScrollView.h"

namespace hv {

class HVPageScrollViewDelegate {
 public:
  virtual ~HVPageScrollViewDelegate() = default;
  // The page view for a position (the pager owns it); asked once while that page is not kept.
  virtual ui::View* pageItemViewWithPositon(int position) = 0;
  virtual void pageSelectedCurrentPosition(int) {}
  virtual void pageScrollViewClosed() {}
};

// The horizontal pager of tabbed and swiped screens: one page view at a time from the delegate, only the current
// page and its two neighbours kept, no drag past the first or last page.
class HVPageScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  explicit HVPageScrollView(const ui::Rect& frame = {});

  int pageCount = 0;
  int currentPage() const { return currentPage_; }
  HVPageScrollViewDelegate* pageDelegate = nullptr;  // not owned

  void setCurrentItem(int index);
  ui::View* getCurrentItem(int index) const;
  void loadItemWithPosition(int position);
  // The positions kept now, in order.
  std::vector<int> keptPositions() const;

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewWillEndDragging(ui::ScrollView&, ui::Point velocity, ui::Point& target) override;
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

 private:
  void keep(int position);
  void release(int position);
  void placePages(int current);

  int currentPage_ = 0;
  std::map<int, ui::View*> pages_;
};

}  // namespace hv
