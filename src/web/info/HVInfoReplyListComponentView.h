/*
 * Declares a view that is its own table data source and also the delegate of the pull gestures,
 * the comment bar and its cells. Both pull gestures go to one loader, told to Reload or to
 * LoadMore, and apply takes that same kind of mode together with an answer. The table gets one row
 * for each entry of tableDataArr_, so the rows and the vector have to change together.
 */
#pragma once
// An article's comments, ten to a page, pulled down to refresh and up for more, each with a quote button, and
// the comment bar for a new comment or an answer to the quoted one.
#include <memory>
#include <string>
#include <vector>

#include "api/HVInfoReplyListModel.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "topics/HVListLoader.h"
#include "web/info/HVInfoReplyCell.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// A forward declaration is enough, since this header holds and returns the bar by pointer.
class HVInfoFastReplyView;

class HVInfoReplyListComponentView : public HVBaseComponentView,
                                     public ui::TableViewDataSource,
                                     public HVPullRefreshViewDelegate,
                                     public PullTableViewDelegate,
                                     public HV_FastPublishViewDelegate,
                                     public HVInfoReplyCellDelegate {
 public:
  static constexpr double kToastSeconds = 1.4;

  explicit HVInfoReplyListComponentView(const ui::Rect& frame);
  ~HVInfoReplyListComponentView() override;

  // Keeps the article id and loads the first page.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;

  HVPullTableView* tableView() const { return tableView_; }
  HVInfoFastReplyView* fastPublish() const { return fastPublish_; }
  const std::vector<HVInfoReplyMode>& tableDataArr() const { return tableDataArr_; }
  const std::string& quoteCommentId() const { return quoteCommentId_; }

  // HVInfoReplyCellDelegate
  void buttonClickUserCenterWithInfoReplyTableItem(const HVInfoReplyMode& item) override;
  void buttonClickQuoteWithInfoReplyTableItem(const HVInfoReplyMode& item) override;
  void buttonClickUserToLogin() override;

  // HV_FastPublishViewDelegate
  bool respondsTo(Method method) const override;
  bool HV_FastPublishViewCheckUserLogin() override;
  void HV_FastPublishViewDoSendWithText(const std::string& text) override;

 private:
  std::size_t apply(HVListLoadMode mode, const HVInfoReplyListModel& model);

  // The section number is ignored: the same count is given for whichever section is asked.
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // loader_ is used without a null test here and in the next method, so it has to exist before the
  // table can report a pull.
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loader_->load(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loader_->load(HVListLoadMode::LoadMore); }
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  std::string aId_;
  std::string quoteCommentId_;
  std::vector<HVInfoReplyMode> tableDataArr_;
  HVPullTableView* tableView_ = nullptr;
  HVInfoFastReplyView* fastPublish_ = nullptr;
  // The view is the sole owner of the loader, which goes with it.
  std::unique_ptr<HVListLoader<HVInfoReplyListModel>> loader_;
  // Members are destroyed in reverse order, so as the last one this goes first, while the loader
  // and the rows still exist.
  HVOwner owner_;
};

}  // namespace hv
