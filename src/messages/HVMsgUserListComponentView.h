/*
 * Ties a pull-to-refresh table, three badge buttons and an action sheet to one object, which is
 * both the data source and the delegate for them. Rows, heights, taps, refreshes and sheet answers
 * therefore all arrive here and share msgListModel_. A model reaches the view through showFetched,
 * whose fromCache argument tells a cached list from a fetched one.
 */
#pragma once
// The conversation list: three entries for the mention, reply and new-friend notices with their unread badges,
// then one row per conversation. It follows the message centre (badges, reloads, coming to the front) and the
// member's logins; a failed fetch keeps the rows and says why.
#include <memory>

#include "api/HVMsgListModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "widgets/HVPullTableView.h"

namespace hv {

// Qt's moc needs the QObject-derived base first in the list, so HVBaseComponentView must stay
// ahead of the delegate interfaces.
class HVMsgUserListComponentView : public HVBaseComponentView,
                                   public HVPullRefreshViewDelegate,
                                   public PullTableViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::ActionSheetDelegate {
  Q_OBJECT

 public:
  // Equal to HVMsgUserListTableViewCell::kHeight but a separate constant, so both must change
  // together if entries and conversation rows are to stay equally tall.
  static constexpr double kEntryHeight = 61;

  explicit HVMsgUserListComponentView(const ui::Rect& frame = {});
  ~HVMsgUserListComponentView() override;

  void reloadTableView();
  void loadAtReplyView();

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void pullRefreshViewDidTriggerRefresh(ui::View&) override;
  // Deliberately empty: pulling for more fetches nothing here, while a pull to refresh has its own
  // handler above.
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override {}
  int numberOfRowsInSection(ui::TableView&, int) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath&) override;
  void pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  HVPullTableView* tableView() const { return tableView_; }
  ui::Button* atNumberBtn() const { return atNumberBtn_; }
  ui::Button* replyNumberBtn() const { return replyNumberBtn_; }
  ui::Button* friendNumberBtn() const { return friendNumberBtn_; }
  // Returns a reference to the member itself, which is empty until a model is assigned. Copy the
  // pointer to keep one model across a later assignment.
  const std::shared_ptr<HVMsgListModel>& msgListModel() const { return msgListModel_; }

 private:
  void observerHVUserLoginNotification();
  void observerMessage(int state, const boost::json::object* counts);
  void fetch(bool refreshing);
  void showFetched(const std::shared_ptr<HVMsgListModel>& model, bool fromCache);
  void longClickItem(const std::shared_ptr<HVPmModel>& model);
  ui::Button* addEntry(ui::View& header, int index, const char* icon, const char* titleKey, int counterType);

  // Has no default value, unlike the badge buttons below, so the constructor must set it before
  // anything reads it.
  HVPullTableView* tableView_;
  std::shared_ptr<HVMsgListModel> msgListModel_;
  ui::Button* atNumberBtn_ = nullptr;
  ui::Button* replyNumberBtn_ = nullptr;
  ui::Button* friendNumberBtn_ = nullptr;
  // Shares ownership, so the conversation stays alive while held here even if msgListModel_ is
  // replaced in the meantime.
  std::shared_ptr<HVPmModel> sheetConversation_;
  bool isCache_ = false;
  bool serverAnswered_ = false;
  int loginGeneration_ = 0;
  HVOwner owner_;
};

}  // namespace hv
