#pragma once
#include <optional>
#include <string>

#include "platform/TableView.h"
#include "widgets/HVPullControls.h"

namespace hv {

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
class HVPullTableView : public ui::TableView, public ui::TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kDefaultRowHeight = 50;
  static constexpr double kFinishedInset = HVPullControls::kFinishedInset;

  HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style, const std::string& arrowImageName,
                  const ui::Color& textColor, const std::string& backgroundImage);
  HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style);
  explicit HVPullTableView(const ui::Rect& frame = {});

  PRFRefreshTableHeaderView* refreshView() const { return pull_.refreshView(); }
  LoadMoreTableFooterView* loadMoreView() const { return pull_.loadMoreView(); }
  HVPullRefreshViewDelegate* pullDelegate() const { return pull_.pullDelegate; }
  void setPullDelegate(HVPullRefreshViewDelegate* delegate) { pull_.pullDelegate = delegate; }  // not owned
  PullTableViewDelegate* pullTableViewDelegate() const { return pullTableViewDelegate_; }
  void setPullTableViewDelegate(PullTableViewDelegate* delegate) { pullTableViewDelegate_ = delegate; }
  bool isHideRefreshView() const { return pull_.isHideRefreshView(); }
  bool isHideLoadMoreView() const { return pull_.isHideLoadMoreView(); }
  bool isAutoLoadMore() const { return pull_.isAutoLoadMore; }
  void setIsAutoLoadMore(bool on) { pull_.isAutoLoadMore = on; }
  int pullState() const { return pull_.pullState(); }

  void onRefresh() { pull_.onRefreshWithRefreshViewState(true); }
  void onRefreshWithRefreshViewState(bool animated) { pull_.onRefreshWithRefreshViewState(animated); }
  void onRefreshComplete() { pull_.onRefreshComplete(); }
  void onLoadMore() { pull_.onLoadMore(); }
  void onLoadMoreComplete() { pull_.onLoadMoreCompleteWithState(LoadMoreTableFooterView::Normal); }
  void onLoadMoreCompleteWithState(int state) { pull_.onLoadMoreCompleteWithState(state); }
  void hideRefreshView() { pull_.hideRefreshView(); }
  void hideLoadMoreView() { pull_.hideLoadMoreView(); }
  void autoLoadMoreData(ui::ScrollView& scrollView) { pull_.autoLoadMoreData(scrollView); }

  // The table's own delegate, handing the questions on.
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  ui::View* viewForHeaderInSection(ui::TableView&, int section) override;
  ui::View* viewForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override { pull_.autoLoadMoreData(scrollView); }

 protected:
  void layoutSubviews() override;

 private:
  HVPullControls pull_;
  PullTableViewDelegate* pullTableViewDelegate_ = nullptr;
};

}  // namespace hv
