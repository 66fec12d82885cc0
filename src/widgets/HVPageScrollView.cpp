/*
 * Keeps a small window of pages around the current one in a map keyed by position. Both
 * setCurrentItem and a finished swipe lead to loadItemWithPosition, which tells the delegate,
 * fetches missing pages, drops distant ones, then lays out and scrolls. pageCount and pageDelegate
 * must be set before the first load.
 */
#include "widgets/HVPageScrollView.h"

#include <cmath>

#include "platform/PanGestureRecognizer.h"

namespace hv {

HVPageScrollView::HVPageScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {
  setPagingEnabled(true);
  setBounces(false);
  setShowsHorizontalScrollIndicator(false);
  setScrollsToTop(false);
  setCanCancelContentTouches(false);
  setDelegate(this);
}

void HVPageScrollView::setCurrentItem(int index) {
  currentPage_ = index;
  loadItemWithPosition(index < pageCount ? index : 0);
}

ui::View* HVPageScrollView::getCurrentItem(int index) const {
  const auto found = pages_.find(index);
  return found == pages_.end() ? nullptr : found->second;
}

std::vector<int> HVPageScrollView::keptPositions() const {
  std::vector<int> kept;
  for (const auto& [position, view] : pages_) kept.push_back(position);
  return kept;
}

void HVPageScrollView::keep(int position) {
  // A kept page is not requested again, so it keeps its state while its neighbours change.
  if (pages_.count(position)) return;
  ui::View* view = pageDelegate->pageItemViewWithPositon(position);
  // Nothing is recorded for a null page, so the delegate is asked again on the next load that
  // needs it.
  if (view == nullptr) return;
  addSubview(view);
  pages_[position] = view;
}

void HVPageScrollView::release(int position) {
  const auto found = pages_.find(position);
  if (found == pages_.end()) return;
  found->second->removeFromSuperview();
  // Deletion waits for the event loop, since a load may start while the page is still handling an
  // event.
  found->second->deleteLater();
  pages_.erase(found);
}

void HVPageScrollView::loadItemWithPosition(int position) {
  if (pageDelegate == nullptr) return;
  // The delegate hears of the selection first, so its own position is up to date when it is asked
  // for pages.
  pageDelegate->pageSelectedCurrentPosition(position);
  keep(position);
  if (position + 1 < pageCount) keep(position + 1);
  if (position - 1 >= 0) keep(position - 1);
  // Walks the whole range because a jump can leave pages behind anywhere: at position 4 of 10,
  // pages 0 to 2 and 6 to 9 go.
  for (int far = position - 2; far >= 0; --far) release(far);
  for (int far = position + 2; far < pageCount; ++far) release(far);
  placePages(position);
  setContentSize({w() * pageCount, h()});
  setContentOffset({position * w(), 0});
}

// Pages side by side; only the current page's lists scroll to the top on a status-bar tap.
void HVPageScrollView::placePages(int current) {
  for (const auto& [index, view] : pages_) {
    // Uses the page's own width while the offset uses the pager's, so pages must be as wide as the
    // pager to line up.
    view->setX(index * view->w());
    for (ui::View* child : view->subviews()) {
      if (auto* list = dynamic_cast<ui::ScrollView*>(child)) list->setScrollsToTop(index == current);
    }
  }
}

void HVPageScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
  if (w() <= 0) return;
  // Rounds to the nearest page: with a width of 375, offset 500 gives floor(0.83) + 1 = 1 and
  // offset 700 gives floor(1.37) + 1 = 2.
  const int position = static_cast<int>(std::floor((contentOffset().x - w() / 2) / w())) + 1;
  if (position == currentPage_) return;
  currentPage_ = position;
  loadItemWithPosition(position);
}

void HVPageScrollView::scrollViewWillEndDragging(ui::ScrollView&, ui::Point velocity, ui::Point&) {
  if (currentPage_ == 0 && velocity.x < 0 && pageDelegate) pageDelegate->pageScrollViewClosed();
}

bool HVPageScrollView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
  if (&recognizer == panGestureRecognizer()) {
    // A positive dx pulls towards the previous page and a negative one towards the next. With a
    // single page both directions are refused.
    const double dx = panGestureRecognizer()->translationInView(nullptr).x;
    if (currentPage_ == 0 && dx > 0) return false;
    if (currentPage_ == pageCount - 1 && dx < 0) return false;
  }
  return ui::ScrollView::gestureRecognizerShouldBegin(recognizer);
}

}  // namespace hv
