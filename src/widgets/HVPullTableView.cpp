#include "widgets/HVPullTableView.h"

#include <algorithm>

namespace hv {

HVPullTableView::HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style, const std::string& arrowImageName,
                                 const ui::Color& textColor, const std::string& backgroundImage)
    : ui::TableView(frame, style) {
  const double w = frame.width();
  const double h = frame.height();
  auto* background = new ui::View();
  if (!backgroundImage.empty()) background->setContentsImage(ui::Image::named(backgroundImage));
  setBackgroundView(background);
  setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  refreshView_ = new PRFRefreshTableHeaderView(ui::Rect{0, -h, w, h}, arrowImageName, textColor);
  refreshView_->setDelegate(this);
  if (!backgroundImage.empty()) refreshView_->setBackgroundImage(backgroundImage);
  addSubview(refreshView_);

  loadMoreView_ = new LoadMoreTableFooterView(ui::Rect{0, h, w, h}, arrowImageName, textColor);
  loadMoreView_->setDelegate(this);
  if (!backgroundImage.empty()) loadMoreView_->setBackgroundImage(backgroundImage);
  addSubview(loadMoreView_);

  setDelegate(this);
}

HVPullTableView::HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : HVPullTableView(frame, style, "", ui::Color::black(), "") {}

HVPullTableView::HVPullTableView(const ui::Rect& frame) : HVPullTableView(frame, ui::TableViewStyle::Plain) {}

void HVPullTableView::onRefresh() { onRefreshWithRefreshViewState(true); }

void HVPullTableView::onRefreshWithRefreshViewState(bool animated) {
  refreshView_->onRefreshWithRefreshViewState(animated);
}

void HVPullTableView::onRefreshComplete() {
  if (!isHideLoadMoreView_) loadMoreView_->setHidden(false);
  refreshView_->prfRefreshScrollViewDataSourceDidFinishedLoading(*this);
  onLoadMoreComplete();
}

void HVPullTableView::onLoadMore() { loadMoreView_->onLoadMoreView(); }

void HVPullTableView::onLoadMoreComplete() { onLoadMoreCompleteWithState(LoadMoreTableFooterView::Normal); }

void HVPullTableView::onLoadMoreCompleteWithState(int state) {
  pullState_ = state;
  if (!isHideRefreshView_) refreshView_->setHidden(false);
  loadMoreView_->prfRefreshScrollViewDataSourceDidFinishedLoading(*this, state);
  setNeedsLayout();
}

void HVPullTableView::hideRefreshView() {
  isHideRefreshView_ = true;
  refreshView_->setHidden(true);
}

void HVPullTableView::hideLoadMoreView() {
  isHideLoadMoreView_ = true;
  loadMoreView_->setHidden(true);
}

void HVPullTableView::autoLoadMoreData(ui::ScrollView& scrollView) {
  const bool nearEnd = scrollView.contentOffset().y + bounds().height() > loadMoreView_->y() - kAutoLoadDistance;
  if (nearEnd && pullState_ == LoadMoreTableFooterView::Normal && !loadMoreView_->isHidden() && isAutoLoadMore_) {
    onLoadMoreCompleteWithState(LoadMoreTableFooterView::Loading);
    onLoadMore();
  }
}

void HVPullTableView::prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView& header) {
  if (!isHideLoadMoreView_) loadMoreView_->setHidden(true);
  if (pullDelegate_) pullDelegate_->pullRefreshViewDidTriggerRefresh(header);
}

void HVPullTableView::loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) {
  if (!isHideRefreshView_) refreshView_->setHidden(true);
  if (pullDelegate_) pullDelegate_->pullRefreshViewDidTriggerLoadMore(footer);
}

std::optional<double> HVPullTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  std::optional<double> height;
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForRowAtIndexPath(*this, path);
  return height.value_or(kDefaultRowHeight);
}

std::optional<double> HVPullTableView::heightForHeaderInSection(ui::TableView&, int section) {
  std::optional<double> height;
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForHeaderInSection(*this, section);
  return height.value_or(0);
}

std::optional<double> HVPullTableView::heightForFooterInSection(ui::TableView&, int section) {
  std::optional<double> height;
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForFooterInSection(*this, section);
  return height.value_or(0);
}

ui::View* HVPullTableView::viewForHeaderInSection(ui::TableView&, int section) {
  return pullTableViewDelegate_ ? pullTableViewDelegate_->pullTableViewViewForHeaderInSection(*this, section) : nullptr;
}

ui::View* HVPullTableView::viewForFooterInSection(ui::TableView&, int section) {
  return pullTableViewDelegate_ ? pullTableViewDelegate_->pullTableViewViewForFooterInSection(*this, section) : nullptr;
}

void HVPullTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (pullTableViewDelegate_) pullTableViewDelegate_->pullTableViewDidSelectRowAtIndexPath(*this, path);
}

void HVPullTableView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (!refreshView_->isHidden()) refreshView_->prfRefreshScrollViewDidScroll(scrollView);
  if (!loadMoreView_->isHidden() && pullState_ != LoadMoreTableFooterView::Finished) {
    loadMoreView_->prfRefreshScrollViewDidScroll(scrollView);
  }
  if (pullTableViewDelegate_) pullTableViewDelegate_->pullScrollViewDidScroll(scrollView);
}

void HVPullTableView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
  if (!willDecelerate) autoLoadMoreData(scrollView);
  if (!refreshView_->isHidden()) refreshView_->prfRefreshScrollViewDidEndDragging(scrollView);
  const bool ended = pullState_ == LoadMoreTableFooterView::Finished || pullState_ == LoadMoreTableFooterView::NoData ||
                     pullState_ == LoadMoreTableFooterView::NoPermission;
  if (!loadMoreView_->isHidden() && !ended) loadMoreView_->prfRefreshScrollViewDidEndDragging(scrollView);
}

void HVPullTableView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { autoLoadMoreData(scrollView); }

void HVPullTableView::layoutSubviews() {
  ui::TableView::layoutSubviews();
  const double visible = bounds().height();
  const double content = contentSize().height;
  double top;
  switch (pullState_) {
    case LoadMoreTableFooterView::Finished: {
      ui::EdgeInsets inset = contentInset();
      inset.bottom = kFinishedInset;
      setContentInset(inset);
      top = content;
      break;
    }
    case LoadMoreTableFooterView::NoData:
    case LoadMoreTableFooterView::NoPermission:
      top = content;
      break;
    default:
      top = visible - std::min(visible, content) + content;
      break;
  }
  loadMoreView_->setY(top);
}

}  // namespace hv
