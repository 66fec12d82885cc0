/*
 * Shows one of three notice lists, chosen by the component type in the element it is given.
 * Setting the element picks the matching service, builds a loader around it and starts a refresh.
 * Pulls go through loadDateWithString to the loader, which fetches a page and passes it to apply;
 * apply updates tableDataArr_, and the table callbacks read rows from there. Each row is a
 * variant, and the alternative it holds decides which cell and height are used.
 */
#include "messages/HVNoticeListComponentView.h"

#include "api/HVNoticeService.h"
#include "framework/HVNavigationHelper.h"
#include "messages/HVFriendNoticeCell.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMessageViewHelpers.h"
#include "messages/HVReplyNoticeCell.h"
#include "topics/HVPullList.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

namespace {

// Links the three names of one list: the type in the component's configuration, the type the
// service is asked for, and the message centre's counter.
struct Kind {
  const char* componentType;
  const char* serviceType;
  int counterType;
};
// The component types must match the configuration letter by letter, odd spelling included.
// isFriendList() compares with the same "newFirendList" text, so both places must change together.
constexpr Kind kKinds[] = {{"atList", "at", HVMessageManager::kAtType},
                           {"replyList", "post", HVMessageManager::kReplyType},
                           {"newFirendList", "friend", HVMessageManager::kFriendType}};

// Returns null for an unknown type, so callers must check. The pointer refers to the static table
// and stays valid.
const Kind* kindOf(const std::string& type) {
  for (const auto& kind : kKinds) {
    if (type == kind.componentType) return &kind;
  }
  return nullptr;
}

HVReplyNoticeCell::Delegate replyTaps(const std::shared_ptr<HVComponentModel>& listModel) {
  HVReplyNoticeCell::Delegate taps;
  // The list's model is captured by value, so the shared pointer keeps it alive as long as a cell
  // holds these handlers.
  taps.gotoDetail = [listModel](const HVReplyNoticeModel& notice) {
    HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        notice.boardId, notice.topicId, notice.boardName, false, nullptr, listModel);
  };
  taps.gotoReply = [](const HVReplyNoticeModel& notice) {
    HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(notice.boardId, notice.topicId, notice.replyRemindId,
                                                                   true);
  };
  taps.gotoUserInfo = [](const HVReplyNoticeModel& notice) {
    HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(notice.userId);
  };
  return taps;
}

HVFriendNoticeCell::Delegate friendTaps() {
  HVFriendNoticeCell::Delegate taps;
  // The action's page opens only as a web page: the topic page's rule for outside addresses.
  taps.gotoDetail = [](const HVFriendNoticeModel& notice) {
    // A notice may carry no actions, and front() on an empty list is undefined, so such a tap does
    // nothing. Otherwise the first action is the one opened.
    if (!notice.actions.empty()) HVTopicLinkOpener::open(shownText(notice.actions.front().redirect));
  };
  taps.gotoUserInfo = [](const HVFriendNoticeModel& notice) {
    HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(notice.authorId);
  };
  return taps;
}

}  // namespace

HVNoticeListComponentView::HVNoticeListComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = addPullTable(*this, *this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
}

// The order matters: type_ is set first because apply reads it, then the loader is built, and the
// refresh comes last. A null element or one without a model gives an empty type, which matches no
// kind, so the service is created without a type.
void HVNoticeListComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  type_ = element && element->model ? element->model->type.value_or("") : "";
  const Kind* kind = kindOf(type_);
  auto service = std::make_shared<HVNoticeService>(kind ? std::optional<std::string>(kind->serviceType) : std::nullopt);
  HVListLoaderClient<HVNoticeListModel> client;
  client.fetch = [service](const HVListRequest& request) {
    // A reload always asks for page 1, while a load-more names no page and leaves the choice to
    // the service. Both must use the same service object, hence the shared capture.
    return request.mode == HVListLoadMode::Reload ? service->getReplyNoticeListModelWithPage(1)
                                                  : service->getReplyNoticeListModel();
  };
  client.apply = [this](HVListLoadMode mode, const HVNoticeListModel& model) { return apply(mode, model); };
  // One load at a time: a reload and a load-more of the same service never cross.
  loader_ = makePullListLoader(*tableView_, this, std::move(client), false);
  // Must follow the assignment of loader_, since loadDateWithString drops a request while there is
  // no loader.
  tableView_->onRefresh();
}

// Returns the number of rows now held, not the size of the page. With 20 rows shown, a load-more
// of 5 returns 25; a reload of 20 then clears first and returns 20. The unread counter is cleared
// before the empty check, so an empty page clears it too.
std::size_t HVNoticeListComponentView::apply(HVListLoadMode mode, const HVNoticeListModel& model) {
  if (const Kind* kind = kindOf(type_))
    HVMessageManager::sharedInstance().setMessageReadedFlagWithType(kind->counterType);
  std::vector<Notice> page;
  // Only the list that fits the type is read, and a missing one counts as empty. The rows
  // therefore hold the alternative that isFriendList() announces.
  if (isFriendList()) {
    for (const auto& notice : model.friendNoticeList.value_or(std::vector<HVFriendNoticeModel>{}))
      page.emplace_back(notice);
  } else {
    for (const auto& notice : model.replyNoticeList.value_or(std::vector<HVReplyNoticeModel>{}))
      page.emplace_back(notice);
  }
  // An empty page keeps what is shown, even on a reload.
  if (page.empty()) return tableDataArr_.size();
  if (mode == HVListLoadMode::Reload) tableDataArr_.clear();
  tableDataArr_.insert(tableDataArr_.end(), page.begin(), page.end());
  tableView_->reloadData();
  return tableDataArr_.size();
}

void HVNoticeListComponentView::viewWillAppear(bool) {
  // A friend request answered on the action's page shows its new state on return.
  if (isFriendList() && loader_) tableView_->onRefreshWithRefreshViewState(false);
}

void HVNoticeListComponentView::loadDateWithString(HVListLoadMode mode) {
  if (loader_) loader_->load(mode);
}

// The pointer leads into tableDataArr_ and is valid only until apply next changes it, so use it at
// once and do not store it. The negative check comes first because the cast to an unsigned index
// would turn -1 into a huge number.
const HVNoticeListComponentView::Notice* HVNoticeListComponentView::noticeAt(const ui::IndexPath& path) const {
  if (path.row < 0 || path.row >= static_cast<int>(tableDataArr_.size())) return nullptr;
  return &tableDataArr_[static_cast<std::size_t>(path.row)];
}

std::optional<double> HVNoticeListComponentView::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                      const ui::IndexPath& path) {
  const Notice* notice = noticeAt(path);
  if (!notice) return 0.0;
  // The height must come from the same cell class that cellForRowAtIndexPath picks for this
  // alternative.
  if (const auto* reply = std::get_if<HVReplyNoticeModel>(notice))
    return HVReplyNoticeCell::getCellHeightWithModel(*reply);
  return HVFriendNoticeCell::kHeight;
}

ui::TableViewCell* HVNoticeListComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const Notice* notice = noticeAt(path);
  if (const auto* friendNotice = notice ? std::get_if<HVFriendNoticeModel>(notice) : nullptr) {
    // The two cell classes use different reuse identifiers, so a recycled friend row is never
    // handed out as a reply row.
    auto* cell = dequeueCell<HVFriendNoticeCell>(table, "friendCell");
    cell->setDelegate(friendTaps());
    cell->setItems(*friendNotice);
    return cell;
  }
  auto* cell = dequeueCell<HVReplyNoticeCell>(table, "cell");
  cell->setDelegate(replyTaps(element() ? element()->model : nullptr));
  // A row outside the data still gets a reply cell, since the table needs one to be returned, but
  // its content is not set.
  if (const auto* reply = notice ? std::get_if<HVReplyNoticeModel>(notice) : nullptr) cell->setItems(*reply);
  return cell;
}

}  // namespace hv
