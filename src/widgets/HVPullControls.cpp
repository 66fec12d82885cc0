/*
 * Adds a refresh header and a load-more footer to a scroll view and keeps them from working
 * against each other. Scroll events are passed on to both, their triggers come back here and go on
 * to pullDelegate, and whichever one is working hides the other. The completion methods bring the
 * hidden one back unless it was switched off. pullState_ holds the footer's state, which decides
 * the events it receives and where placeFooter puts it.
 */
#include "widgets/HVPullControls.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/ScrollView.h"

namespace hv {

HVPullControls::HVPullControls(ui::ScrollView& host, const std::string& arrowImageName, const ui::Color& textColor,
                               const std::string& backgroundImage)
    : host_(host) {
  const double w = host.w();
  const double h = host.h();
  // One host height above the content, with its lower edge at 0, so it comes into view only when
  // the list is pulled down.
  refreshView_ = new PRFRefreshTableHeaderView(ui::Rect{0, -h, w, h}, arrowImageName, textColor);
  refreshView_->setDelegate(this);
  loadMoreView_ = new LoadMoreTableFooterView(ui::Rect{0, h, w, h}, arrowImageName, textColor);
  loadMoreView_->setDelegate(this);
  if (!backgroundImage.empty()) {
    refreshView_->setBackgroundImage(backgroundImage);
    loadMoreView_->setBackgroundImage(backgroundImage);
  }
  host.addSubview(refreshView_);
  host.addSubview(loadMoreView_);
}

void HVPullControls::onRefreshWithRefreshViewState(bool animated) {
  refreshView_->onRefreshWithRefreshViewState(animated);
}

// Brings back the footer that the refresh had hidden and closes the header. Resetting the footer
// to Normal lets a list that had reached its end load more again.
void HVPullControls::onRefreshComplete() {
  if (!isHideLoadMoreView_) loadMoreView_->setHidden(false);
  refreshView_->prfRefreshScrollViewDataSourceDidFinishedLoading(host_);
  onLoadMoreCompleteWithState(LoadMoreTableFooterView::Normal);
}

void HVPullControls::onLoadMore() { loadMoreView_->onLoadMoreView(); }

// Takes any footer state, not just a finished one: autoLoadMoreData enters Loading through it. The
// layout request gives the host a chance to place the footer for the new state.
void HVPullControls::onLoadMoreCompleteWithState(int state) {
  pullState_ = state;
  if (!isHideRefreshView_) refreshView_->setHidden(false);
  loadMoreView_->prfRefreshScrollViewDataSourceDidFinishedLoading(host_, state);
  host_.setNeedsLayout();
}

void HVPullControls::hideRefreshView() {
  // The flag outlasts the hidden state itself: without it the next completion would show the
  // header again.
  isHideRefreshView_ = true;
  refreshView_->setHidden(true);
}

void HVPullControls::hideLoadMoreView() {
  isHideLoadMoreView_ = true;
  loadMoreView_->setHidden(true);
}

void HVPullControls::autoLoadMoreData(ui::ScrollView& scrollView) {
  // Offset plus height is the lowest visible point of the list. Loading starts once that point is
  // less than kAutoLoadDistance above the footer's top, or past it.
  const bool nearEnd = scrollView.contentOffset().y + host_.bounds().height() > loadMoreView_->y() - kAutoLoadDistance;
  if (nearEnd && pullState_ == LoadMoreTableFooterView::Normal && !loadMoreView_->isHidden() && isAutoLoadMore) {
    // Leaving Normal before the load starts keeps further scroll events from starting a second
    // one.
    onLoadMoreCompleteWithState(LoadMoreTableFooterView::Loading);
    onLoadMore();
  }
}

void HVPullControls::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (!refreshView_->isHidden()) refreshView_->prfRefreshScrollViewDidScroll(scrollView);
  if (!loadMoreView_->isHidden() && pullState_ != LoadMoreTableFooterView::Finished) {
    loadMoreView_->prfRefreshScrollViewDidScroll(scrollView);
  }
}

void HVPullControls::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
  // While the list still glides, its final position is not known, so the check is made here only
  // when it stops at once.
  if (!willDecelerate) autoLoadMoreData(scrollView);
  if (!refreshView_->isHidden()) refreshView_->prfRefreshScrollViewDidEndDragging(scrollView);
  const bool ended = pullState_ == LoadMoreTableFooterView::Finished || pullState_ == LoadMoreTableFooterView::NoData ||
                     pullState_ == LoadMoreTableFooterView::NoPermission;
  // Letting go must not trigger a load when there is nothing more to fetch, so these three end
  // states keep the event from the footer.
  if (!loadMoreView_->isHidden() && !ended) loadMoreView_->prfRefreshScrollViewDidEndDragging(scrollView);
}

// Set in a block, the bottom edge leaves the other edges their ends: set outside one, the inset would stop the
// header's spring-back where it stands and leave the header open over the list.
void HVPullControls::liftBottom() {
  ui::Animation::animateWithDuration(0, [this] {
    ui::EdgeInsets inset = host_.contentInset();
    inset.bottom = kFinishedInset;
    host_.setContentInset(inset);
  });
}

void HVPullControls::placeFooter(double emptyTop) {
  const double visible = host_.bounds().height();
  const double content = host_.contentSize().height;
  double top;
  switch (pullState_) {
    case LoadMoreTableFooterView::Finished:
      // The comparison keeps repeated calls from setting the same inset again.
      if (host_.contentInset().bottom != kFinishedInset) liftBottom();
      top = content;
      break;
    case LoadMoreTableFooterView::NoData:
    case LoadMoreTableFooterView::NoPermission:
      // With no rows to follow, the caller chooses the position and the content height is ignored.
      top = emptyTop;
      break;
    default:
      // Works out to the larger of the two heights: visible 600 with content 300 gives 600, with
      // content 900 gives 900. A short list thus keeps its footer below the visible area.
      top = visible - std::min(visible, content) + content;
      break;
  }
  loadMoreView_->setY(top);
}

void HVPullControls::prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView& header) {
  // Stays hidden until onRefreshComplete, so a load for more cannot be pulled during a refresh.
  if (!isHideLoadMoreView_) loadMoreView_->setHidden(true);
  if (pullDelegate) pullDelegate->pullRefreshViewDidTriggerRefresh(header);
}

void HVPullControls::loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) {
  // The counterpart for loading more: onLoadMoreCompleteWithState shows the header again. Hiding
  // comes before the delegate call, so a delegate that completes at once still ends with the
  // header visible.
  if (!isHideRefreshView_) refreshView_->setHidden(true);
  if (pullDelegate) pullDelegate->pullRefreshViewDidTriggerLoadMore(footer);
}

}  // namespace hv
