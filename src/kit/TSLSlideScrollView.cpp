/*
 * A horizontal pager that keeps just the pages around the current one alive. Both setCurrentItem
 * and the end of a swipe go through loadItemWithPosition, which tells the page delegate, loads the
 * page and its neighbours, deletes the distant ones and scrolls into place.
 */
#include "kit/TSLSlideScrollView.h"

#include <cmath>

namespace hv {

TSLSlideScrollView::TSLSlideScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {
  setDelegate(this);
  setPagingEnabled(true);
  setBounces(false);
  setScrollsToTop(false);
  setCanCancelContentTouches(false);
  setShowsHorizontalScrollIndicator(false);
}

void TSLSlideScrollView::setCurrentItem(int page) {
  currentPage_ = page;
  loadItemWithPosition(page < pageCount_ ? page : 0);
}

void TSLSlideScrollView::loadItemWithPosition(int page) {
  if (pageDelegate_ == nullptr) return;
  pageDelegate_->pageSelectedCurrentPosition(page);
  loadPage(page);
  beforehandLoadPageViewOffset(page, 1);
  // Pages two or more away are dropped: at page 3, pages 2 to 4 stay while 1 and 5 go.
  beforehandRemovePageView(page, 2);
  for (auto [shown, view] : pageViewDic_) {
    view->setFrame({shown * view->width(), 0, view->width(), view->height()});
  }
  setContentSize({width() * pageCount_, height()});
  setContentOffset({width() * page, 0}, true);
}

ui::View* TSLSlideScrollView::getCurrentItem(int page) const {
  const auto found = pageViewDic_.find(page);
  return found == pageViewDic_.end() ? nullptr : found->second;
}

void TSLSlideScrollView::loadPage(int page) {
  if (pageViewDic_.count(page) > 0) return;
  // A null view is not stored, so the delegate is asked again next time.
  if (ui::View* view = pageDelegate_->pageItemViewWithPositon(page)) {
    addSubview(view);
    pageViewDic_[page] = view;
  }
}

void TSLSlideScrollView::beforehandLoadPageViewOffset(int page, int offset) {
  if (page + offset < pageCount_) loadPage(page + offset);
  if (page - offset >= 0) loadPage(page - offset);
}

void TSLSlideScrollView::beforehandRemovePageView(int page, int offset) {
  std::erase_if(pageViewDic_, [page, offset](const auto& entry) {
    if (std::abs(entry.first - page) < offset) return false;
    entry.second->removeFromSuperview();
    // Pages are owned here once loaded, so the delegate must not keep or reuse a view it has
    // handed over.
    delete entry.second;
    return true;
  });
}

void TSLSlideScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
  const double w = width();
  if (w <= 0) return;
  // Rounds to the nearest page: at width 320 and offset 500, floor(340 / 320) + 1 = 2.
  const int page = static_cast<int>(std::floor((contentOffset().x - w / 2) / w)) + 1;
  if (page != currentPage_) {
    currentPage_ = page;
    loadItemWithPosition(page);
  }
}

void TSLSlideScrollView::scrollViewWillEndDragging(ui::ScrollView&, ui::Point velocity, ui::Point&) {
  // Bouncing is off, so a pull back from the first page moves nothing; its velocity is what
  // reveals the wish to close.
  if (currentPage_ == 0 && velocity.x < 0 && pageDelegate_) pageDelegate_->pageScrollViewClosed();
}

}  // namespace hv
