#pragma once
#include <optional>
#include <string>

#include "platform/TableView.h"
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

class HVPullTableView;

// The table questions a list screen may answer; each unanswered one has the default noted.
class PullTableViewDelegate {
 public:
  virtual ~PullTableViewDelegate() = default;
  virtual std::optional<double> pullTableViewHeightForHeaderInSection(HVPullTableView&, int) { return std::nullopt; }
  virtual ui::View* pullTableViewViewForHeaderInSection(HVPullTableView&, int) { return nullptr; }
  virtual std::optional<double> pullTableViewHeightForFooterInSection(HVPullTableView&, int) { return std::nullopt; }
  virtual ui::View* pullTableViewViewForFooterInSection(HVPullTableView&, int) { return nullptr; }
  virtual std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) {
    return std::nullopt;
  }
  virtual void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) {}
  virtual void pullScrollViewDidScroll(ui::ScrollView&) {}
};

// The list of every list screen: a table with a pull-down refresh header above its content and a pull-up
// load-more footer below it, which also asks for the next page by itself when the user scrolls near the end.
// The screen answers through the two delegates and drives the footer's state through the completion calls.
// The table is its own table delegate; the screen sets only the data source.
class HVPullTableView : public ui::TableView,
                        public ui::TableViewDelegate,
                        public PRFRefreshTableHeaderDelegate,
                        public LoadMoreTableFooterDelegate {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 50;
  static constexpr double kAutoLoadDistance = 200;
  static constexpr double kFinishedInset = 60;

  HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style, const std::string& arrowImageName,
                  const ui::Color& textColor, const std::string& backgroundImage);
  HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style);
  explicit HVPullTableView(const ui::Rect& frame = {});

  PRFRefreshTableHeaderView* refreshView() const { return refreshView_; }
  LoadMoreTableFooterView* loadMoreView() const { return loadMoreView_; }
  HVPullRefreshViewDelegate* pullDelegate() const { return pullDelegate_; }
  void setPullDelegate(HVPullRefreshViewDelegate* delegate) { pullDelegate_ = delegate; }  // not owned
  PullTableViewDelegate* pullTableViewDelegate() const { return pullTableViewDelegate_; }
  void setPullTableViewDelegate(PullTableViewDelegate* delegate) { pullTableViewDelegate_ = delegate; }
  bool isHideRefreshView() const { return isHideRefreshView_; }
  bool isHideLoadMoreView() const { return isHideLoadMoreView_; }
  bool isAutoLoadMore() const { return isAutoLoadMore_; }
  void setIsAutoLoadMore(bool on) { isAutoLoadMore_ = on; }
  int pullState() const { return pullState_; }

  void onRefresh();
  void onRefreshWithRefreshViewState(bool animated);
  void onRefreshComplete();
  void onLoadMore();
  void onLoadMoreComplete();
  void onLoadMoreCompleteWithState(int state);
  void hideRefreshView();
  void hideLoadMoreView();
  void autoLoadMoreData(ui::ScrollView& scrollView);

  // Header and footer.
  void prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView& header) override;
  bool prfRefreshTableHeaderDataSourceIsLoading(PRFRefreshTableHeaderView&) override { return false; }
  void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) override;

  // The table's own delegate, handing the questions on.
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  ui::View* viewForHeaderInSection(ui::TableView&, int section) override;
  ui::View* viewForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 protected:
  void layoutSubviews() override;

 private:
  PRFRefreshTableHeaderView* refreshView_;
  LoadMoreTableFooterView* loadMoreView_;
  HVPullRefreshViewDelegate* pullDelegate_ = nullptr;
  PullTableViewDelegate* pullTableViewDelegate_ = nullptr;
  bool isHideRefreshView_ = false;
  bool isHideLoadMoreView_ = false;
  bool isAutoLoadMore_ = true;
  int pullState_ = LoadMoreTableFooterView::Pulling;
};

}  // namespace hv
