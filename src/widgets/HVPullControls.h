#pragma once
#include <string>

#include "widgets/LoadMoreTableFooterView.h"
#include "widgets/PRFRefreshTableHeaderView.h"

namespace hv {

// What a list screen does when the user (or the list itself) asks for page 1 again or for the next page.
class HVPullRefreshViewDelegate {
 public:
  virtual ~HVPullRefreshViewDelegate() = default;
  virtual void pullRefreshViewDidTriggerRefresh(ui::View& sender) = 0;
  virtual void pullRefreshViewDidTriggerLoadMore(ui::View& sender) = 0;
};

// The pull-down header, the pull-up footer and their rules, for a scrolling list (the table and the waterfall
// grid share them): the list forwards its scrolling here and places the footer through placeFooter.
class HVPullControls : public PRFRefreshTableHeaderDelegate, public LoadMoreTableFooterDelegate {
 public:
  static constexpr double kAutoLoadDistance = 200;
  static constexpr double kFinishedInset = 60;

  HVPullControls(ui::ScrollView& host, const std::string& arrowImageName, const ui::Color& textColor,
                 const std::string& backgroundImage);

  PRFRefreshTableHeaderView* refreshView() const { return refreshView_; }
  LoadMoreTableFooterView* loadMoreView() const { return loadMoreView_; }
  HVPullRefreshViewDelegate* pullDelegate = nullptr;  // not owned
  bool isHideRefreshView() const { return isHideRefreshView_; }
  bool isHideLoadMoreView() const { return isHideLoadMoreView_; }
  bool isAutoLoadMore = true;
  int pullState() const { return pullState_; }

  void onRefreshWithRefreshViewState(bool animated);
  void onRefreshComplete();
  void onLoadMore();
  void onLoadMoreCompleteWithState(int state);
  void hideRefreshView();
  void hideLoadMoreView();
  void autoLoadMoreData(ui::ScrollView& scrollView);

  void scrollViewDidScroll(ui::ScrollView& scrollView);
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate);
  // Finished: under the content with a 60-point lift; no data or no permission: at `emptyTop`; else at the end
  // of the content or the bottom of the visible area, whichever is lower.
  void placeFooter(double emptyTop);

  void prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView& header) override;
  bool prfRefreshTableHeaderDataSourceIsLoading(PRFRefreshTableHeaderView&) override { return false; }
  void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) override;

 private:
  void liftBottom();

  ui::ScrollView& host_;
  PRFRefreshTableHeaderView* refreshView_;
  LoadMoreTableFooterView* loadMoreView_;
  bool isHideRefreshView_ = false;
  bool isHideLoadMoreView_ = false;
  int pullState_ = LoadMoreTableFooterView::Pulling;
};

}  // namespace hv
