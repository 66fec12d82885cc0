/*
 * Joins the waterfall grid and the pull controls into one scroll view. The view receives its own
 * scroll callbacks and hands them to the pull controls, which hold the refresh and load-more
 * state. A screen sets a pull delegate, may start a refresh itself, and reports the end of each
 * load through the completion methods.
 */
#pragma once
#include <string>

#include "widgets/HVPullControls.h"
#include "widgets/WFCollectionView.h"

namespace hv {

// The waterfall grid of the album, photo and picture-wall screens: the grid with the pull-down refresh header,
// the pull-up load-more footer and an ad slot above the items, driven like the pull table.
class HVWaterFallView : public WFCollectionView, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  HVWaterFallView(const ui::Rect& frame, const std::string& arrowImageName, const ui::Color& textColor,
                  const std::string& backgroundImage);
  explicit HVWaterFallView(const ui::Rect& frame);

  PRFRefreshTableHeaderView* refreshView() const { return pull_.refreshView(); }
  LoadMoreTableFooterView* loadMoreView() const { return pull_.loadMoreView(); }
  void setPullDelegate(HVPullRefreshViewDelegate* delegate) { pull_.pullDelegate = delegate; }  // not owned
  bool isAutoLoadMore() const { return pull_.isAutoLoadMore; }
  void setIsAutoLoadMore(bool on) { pull_.isAutoLoadMore = on; }
  int pullState() const { return pull_.pullState(); }

  void onRefresh() { pull_.onRefreshWithRefreshViewState(true); }
  void onRefreshWithRefreshViewState(bool animated) { pull_.onRefreshWithRefreshViewState(animated); }
  void onRefreshComplete() { pull_.onRefreshComplete(); }
  // Leaves the footer at Normal, ready to ask for another page; the variant with a state is for
  // lists that have ended or failed.
  void onLoadMoreComplete() { pull_.onLoadMoreCompleteWithState(LoadMoreTableFooterView::Normal); }
  void onLoadMoreCompleteWithState(int state) { pull_.onLoadMoreCompleteWithState(state); }
  void hideRefreshView() { pull_.hideRefreshView(); }
  void hideLoadMoreView() { pull_.hideLoadMoreView(); }

  void scrollViewDidScroll(ui::ScrollView& scrollView) override { pull_.scrollViewDidScroll(scrollView); }
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override {
    pull_.scrollViewDidEndDragging(scrollView, willDecelerate);
  }
  // Automatic loading is checked here once a fling has come to rest, not on every scroll step.
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override { pull_.autoLoadMoreData(scrollView); }

 protected:
  void layoutSubviews() override;

 private:
  // Constructed with a reference to this view; as a member it is built after the grid base and
  // destroyed before it.
  HVPullControls pull_;
};

}  // namespace hv
