/*
 * Passes notices and private messages between the site, the member's stored counters and message
 * table, and the screens. A heartbeat reply updates the counters first and then fetches newer
 * messages; a send writes its rows first, then talks to the site and records the outcome. Both end
 * in the notification methods, which hand a payload to the observers of a state and recount the
 * badge. Network and table work stays on the calling queue thread, and the screens are told
 * through blocking hops to the main thread. Each entry point that touches messages needs the
 * member's table prepared before it reads or writes.
 */
#include "messages/HVMessageManager.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "api/HVMsgDBHelper.h"
#include "api/HVMsgService.h"
#include "api/HVUploadAttachmentService.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "core/MainThread.h"
#include "framework/HVMessageCentreHooks.h"
#include "messages/HVAlertMessageView.h"
#include "messages/HVHeartHelper.h"
#include "messages/HVPmRequestText.h"
#include "platform/Application.h"
#include "platform/PhotoLibrary.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

constexpr double kBannerSeconds = 10.0;
constexpr double kSendFailureToastSeconds = 1.5;
constexpr double kUploadMaxWidth = 1080;
constexpr double kUploadQuality = 0.7;

// Ties a counter's number to its storage and payload names. For member "42", kReply is kept under
// "42_reply_count" and "42_reply_time" and announced as "replyCount".
struct NoticeKind {
  int type;
  const char* name;        // in the user-defaults keys
  const char* payloadKey;  // in state 0's dictionary
};
constexpr NoticeKind kAt{HVMessageManager::kAtType, "at", "atCount"};
constexpr NoticeKind kReply{HVMessageManager::kReplyType, "reply", "replyCount"};
constexpr NoticeKind kFriend{HVMessageManager::kFriendType, "friend", "friendCount"};

// The result points at one of the constants above, so it stays valid in lambdas and its address
// can be compared to tell the kinds apart. Numbers without a counter, such as 2, give null.
const NoticeKind* kindOf(int type) {
  for (const auto* kind : {&kAt, &kReply, &kFriend}) {
    if (kind->type == type) return kind;
  }
  return nullptr;
}

std::string countKey(const std::string& uid, const NoticeKind& kind) { return uid + "_" + kind.name + "_count"; }
std::string timeKey(const std::string& uid, const NoticeKind& kind) { return uid + "_" + kind.name + "_time"; }

// An absent key reads as 0, so a member's first notice with any positive time counts as new.
std::int64_t storedInteger(const std::string& key) {
  const auto value = HVUserDefaults::standardUserDefaults().objectForKey(key);
  return value ? integerOf(&*value) : 0;
}

std::int64_t managerIntegerOf(const std::optional<boost::json::value>& value) { return value ? hv::integerOf(&*value) : 0; }

// Wraps the text in a JSON value so that stored strings go through the same conversion as values
// from the site.
std::int64_t managerIntegerOf(const std::string& text) {
  const boost::json::value value(text);
  return hv::integerOf(&value);
}

// A notice setting is on unless the member turned it off.
bool settingOn(std::string_view key) {
  const auto value = HVUserData::sharedInstance().currentUserValue(key);
  return !value || *value == "1";
}

// Listeners by name get a dictionary or, for a number, {"value": n}. A message list arrives as an
// empty dictionary, so they learn that something changed but not what.
boost::json::object userInfoOf(const HVMessageManager::Payload& payload) {
  if (const auto* dic = std::get_if<boost::json::object>(&payload)) return *dic;
  if (const auto* total = std::get_if<int>(&payload)) return {{"value", *total}};
  return {};
}

// Copies the models themselves, not just the pointers, so that a screen and a sending thread do
// not share one. The pointers must not be null.
std::vector<std::shared_ptr<HVMsgModel>> copies(const std::vector<std::shared_ptr<HVMsgModel>>& messages) {
  std::vector<std::shared_ptr<HVMsgModel>> copied;
  for (const auto& msg : messages) copied.push_back(std::make_shared<HVMsgModel>(*msg));
  return copied;
}

// No value means the file could not be opened; an empty file gives an empty string instead.
std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The JPEG the site gets for a picture message: at most 1080 wide.
std::optional<std::string> pictureBytes(const std::string& content) {
  std::optional<ui::Image> image;
  if (content.find("assets-library://") != std::string::npos) {
    image = ui::PhotoLibrary::shared().imageForAssetURL(content);
  } else {
    image = ui::Image::fromFile(content);
  }
  // An unreadable picture and a failed encoding both end as no value, which the caller treats as a
  // failed upload.
  if (!image || image->isNull()) return std::nullopt;
  auto bytes = scaleImageSmall(*image, kUploadMaxWidth).jpegData(kUploadQuality);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace

HVMessageManager& HVMessageManager::sharedInstance() {
  static HVMessageManager manager;
  return manager;
}

// Observers

void HVMessageManager::addObserver(const void* observer, int state, Observer block) {
  // The callable sits behind a shared pointer so that a delivery in progress keeps it alive even
  // if its observer unregisters from inside it. Registering the same pair twice means two calls.
  observers_.push_back({observer, state, std::make_shared<Observer>(std::move(block))});
}

void HVMessageManager::removeObserver(const void* observer) {
  std::erase_if(observers_, [&](const Registration& r) { return r.observer == observer; });
}

void HVMessageManager::removeObserver(const void* observer, int state) {
  std::erase_if(observers_, [&](const Registration& r) { return r.observer == observer && r.state == state; });
}

bool HVMessageManager::isRegistered(const void* observer, int state) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [&](const Registration& r) { return r.observer == observer && r.state == state; });
}

bool HVMessageManager::notificationWithState(int state, const Payload& payload) {
  // Works on a copy because a block may add or remove observers, which would invalidate iteration
  // over the live list. An observer added during delivery first hears the next notification.
  std::vector<Registration> receivers;
  std::copy_if(observers_.begin(), observers_.end(), std::back_inserter(receivers),
               [state](const Registration& r) { return r.state == state; });
  bool delivered = false;
  for (const auto& receiver : receivers) {
    // An observer an earlier one removed (a chat closing another) hears nothing more.
    if (!isRegistered(receiver.observer, state)) continue;
    (*receiver.block)(payload);
    delivered = true;
  }
  // Other layers (the tab bar) listen by name.
  HVNotificationCenter::postNow(
      {std::string(HVMessageCentreHooks::kNotificationName), std::to_string(state), userInfoOf(payload)});
  // Reports observers registered here; listeners by name do not count.
  return delivered;
}

// Screen flags

void HVMessageManager::setPmId(const std::optional<std::string>& pmId) {
  // Opening a chat takes down a banner still on screen, while clearing the id leaves it alone.
  if (pmId) HVAlertMessageView::sharedInstance().alertViewDismissed();
  currentPmId_ = pmId;
}

void HVMessageManager::setShowPmlist(bool show) {
  if (show) HVAlertMessageView::sharedInstance().alertViewDismissed();
  isShowPmlist_ = show;
}

// The pointer serves as an identity and is not dereferenced. With chats A and B open, A passing 0
// leaves B in the set, so the heartbeat is still started in state 1; it returns to state 0 once B
// goes too.
void HVMessageManager::resetHeartTime(int state, const void* chat) {
  if (state == 1) {
    liveChats_.insert(chat);
  } else {
    liveChats_.erase(chat);
  }
  HVHeartHelper::sharedInstance().startHeart(liveChats_.empty() ? 0 : 1);
}

// Counters and badge

std::string HVMessageManager::getMessageUnReadCountWithType(int type) const {
  const auto* kind = kindOf(type);
  if (!kind) return "0";
  const auto count =
      HVUserDefaults::standardUserDefaults().stringForKey(countKey(HVUserData::sharedInstance().currentUid(), *kind));
  return count.value_or("0");
}

// Clears the count but leaves the stored time, so the next heartbeat reporting the same notice
// does not raise the counter again.
void HVMessageManager::setMessageReadedFlagWithType(int type) {
  const auto* kind = kindOf(type);
  if (!kind) return;
  auto& defaults = HVUserDefaults::standardUserDefaults();
  const auto key = countKey(HVUserData::sharedInstance().currentUid(), *kind);
  const auto count = defaults.stringForKey(key);
  // Already at zero: returning here spares the screens a needless refresh.
  if (!count || *count == "0") return;
  defaults.setObject(boost::json::value("0"), key);
  // The "0" has to be stored before this, because the notification recounts the badge from the
  // stored values.
  MainThread::performAndWait(
      [this, kind] { notificationUserListWithDic(boost::json::object{{kind->payloadKey, "0"}}); });
}

// Adds the unread private messages to the three counters. With 3 messages and counts of "2", "0"
// and "1" the badge shows 6.
void HVMessageManager::notificationMessageTag() {
  int total = HVMsgDBHelper::sharedInstance().getCacheAllUserNumberNewMsgWithUserId(
      HVUserData::sharedInstance().currentUid());
  for (int type : {kAtType, kReplyType, kFriendType}) {
    // A negative count adds nothing and a huge one stops at 16777216, so the cast to int cannot
    // overflow and the three together add at most 50331648.
    total += static_cast<int>(std::clamp<std::int64_t>(managerIntegerOf(getMessageUnReadCountWithType(type)), 0, 1 << 24));
  }
  ui::Application::shared().setApplicationIconBadgeNumber(total);
  notificationWithState(kBadge, total);
}

// Without a dictionary the observers get an empty payload, meaning the list changed but no counter
// value comes with it. The badge follows in either case.
void HVMessageManager::notificationUserListWithDic(std::optional<boost::json::object> dic) {
  notificationWithState(kUserList, dic ? Payload(std::move(*dic)) : Payload());
  notificationMessageTag();
}

// An empty array becomes a payload without a value, so observers can tell "something changed" from
// "these messages changed".
void HVMessageManager::notificationChatRoomWithArray(std::vector<std::shared_ptr<HVMsgModel>> array) {
  notificationWithState(kChatRoom, array.empty() ? Payload() : Payload(std::move(array)));
}

// The toast looks at the first message alone, which suits a finished send because that passes
// exactly one. A failure without error text shows no toast.
void HVMessageManager::notificationMsgListWithArray(std::vector<std::shared_ptr<HVMsgModel>> array) {
  if (!array.empty() && array.front()->status == 2 && array.front()->errorInfo && !array.front()->errorInfo->empty()) {
    HVAlertViewShowWithTitleAutoDismiss(*array.front()->errorInfo, kSendFailureToastSeconds);
  }
  // The array is moved away here, so anything that reads it has to come earlier.
  notificationChatRoomWithArray(std::move(array));
  notificationWithState(kUserList);
  notificationMessageTag();
}

// A null model stands for a notice and not a message. It is held back by an open conversation list
// but not by an open chat, since it has no sender to compare.
void HVMessageManager::notificationShowMessageView(const std::shared_ptr<HVPmModel>& model) {
  if (isShowPmlist_) return;
  if (currentPmId_ && model && *currentPmId_ == model->fromUid) return;
  HVAlertMessageView::sharedInstance().alertMessageViewWithPmModel(model, kBannerSeconds);
}

// Heartbeat

void HVMessageManager::handleHeartModel(const HVHeartModel& heartModel, const std::string& uid) {
  // A reply that lands after the member changed was asked for someone else: it shows nothing and fetches
  // nothing. Nothing is lost: the next member's heartbeat reports theirs, and the notices stay on the site.
  const auto stillAsker = [&uid] { return HVUserData::sharedInstance().currentUid() == uid; };
  if (!stillAsker()) return;
  // The badge is refreshed on every reply for the current member, even when no counter below
  // changes.
  MainThread::performAndWait([this] { notificationMessageTag(); });
  auto& defaults = HVUserDefaults::standardUserDefaults();
  std::optional<boost::json::object> changes;
  bool atRose = false, replyRose = false, friendRose = false;
  const std::pair<const NoticeKind*, const std::shared_ptr<HVHeartReplyAtInfoModel>*> parts[] = {
      {&kReply, &heartModel.replyInfoModel}, {&kAt, &heartModel.atInfoModel}, {&kFriend, &heartModel.friendInfoModel}};
  for (const auto& [kind, part] : parts) {
    const auto& info = *part;
    // A part that is absent or has no time counts as 0.
    const std::int64_t time = info ? managerIntegerOf(info->time) : 0;
    // Only a strictly later time is news: with 1700 stored, 1700 is skipped and 1701 goes on.
    // Stored times start at 0 and only grow, so whatever passes has both its info and its time,
    // which the lines below dereference.
    if (time <= storedInteger(timeKey(uid, *kind))) continue;
    const auto count = std::to_string(info->count);
    defaults.setObject(boost::json::value(count), countKey(uid, *kind));
    defaults.setObject(*info->time, timeKey(uid, *kind));
    if (!changes) changes.emplace();
    (*changes)[kind->payloadKey] = count;
    (kind == &kReply ? replyRose : kind == &kAt ? atRose : friendRose) = true;
  }
  // Each step on the main thread checks again: the member may change while this thread works.
  if (changes) {
    // Capturing locals by reference works because the call waits until the block has run.
    MainThread::performAndWait([this, &changes, &stillAsker] {
      if (stillAsker()) notificationUserListWithDic(*changes);
    });
  }
  // Messages take precedence over notices: once this branch is entered the notice banner is not
  // considered, and storing the messages may raise one of their own. If the table cannot be
  // prepared, the notice rule below still applies.
  if (heartModel.pmInfos && !heartModel.pmInfos->empty() && prepareTable(uid)) {
    if (stillAsker()) fetchAfterHeart(uid, *heartModel.pmInfos);
    return;
  }
  // The first two kinds obey the member's settings; a friend notice has none and is enough by
  // itself.
  if ((atRose && settingOn("AtRemind")) || (replyRose && settingOn("messageRemind")) || friendRose) {
    MainThread::performAndWait([this, &stillAsker] {
      if (stillAsker()) notificationShowMessageView(nullptr);
    });
  }
}

// Private messages

bool HVMessageManager::prepareTable(const std::string& uid) {
  auto& table = HVMsgDBHelper::sharedInstance();
  if (!table.createMsgTableWithUserId(uid)) return false;
  // The lock is held while old rows are marked failed. A second thread preparing the same table
  // therefore waits, and cannot insert fresh sending rows that this step would then mark failed
  // too.
  std::lock_guard lock(stateMutex_);
  // Messages an earlier run left sending are sent by nobody now.
  if (tablesChecked_.insert(uid).second) table.failSendingMsgWithUserId(uid);
  return true;
}

// Builds one request with an entry per conversation that has something newer. With a cached time
// of 1700, a reported 1700 adds no entry, while 1701 asks for messages from 1700 on. A partner
// with nothing cached is asked for without a start time.
void HVMessageManager::fetchAfterHeart(const std::string& uid, const std::vector<HVHeartPmInfoModel>& pmInfos) {
  std::vector<std::string> partners;
  for (const auto& info : pmInfos) partners.push_back(info.fromUid.value_or(""));
  const auto latest = HVMsgDBHelper::sharedInstance().getCacheLatestTimeWithUserId(uid, partners);
  std::vector<boost::json::object> entries;
  for (const auto& info : pmInfos) {
    const std::string partner = info.fromUid.value_or("");
    const auto plid = info.plid ? std::optional<boost::json::value>(*info.plid) : std::nullopt;
    const auto pmid = info.pmid ? std::optional<boost::json::value>(*info.pmid) : std::nullopt;
    const auto cached = latest.find(partner);
    if (cached == latest.end()) {
      entries.push_back(HVPmRequestText::entry(partner, plid, pmid, std::nullopt, "startTime", std::nullopt));
    } else if (managerIntegerOf(info.time) > managerIntegerOf(cached->second.first)) {
      entries.push_back(HVPmRequestText::entry(partner, plid, pmid,
                                               HVPmRequestText::Cached{cached->second.second, cached->second.first},
                                               "startTime", cached->second.first));
    }
  }
  if (saveMessageWithJsonParm(HVPmRequestText::pmlist(std::move(entries)), partners, false)) {
    MainThread::performAndWait([this] { notificationMsgListWithArray({}); });
  }
}

bool HVMessageManager::saveMessageWithJsonParm(const std::string& json, const std::vector<std::string>& otherIds,
                                               bool isReaded) {
  return store(json, otherIds, isReaded).stored;
}

// Fetches a list, drops what is cached, lets failed rows claim their messages, and saves the rest.
// Callers can tell "the site gave no list" (listed false) from "nothing was added" (listed true,
// stored false).
HVMessageManager::Stored HVMessageManager::store(const std::string& json, const std::vector<std::string>& otherIds,
                                                 bool isReaded) {
  Stored result;
  const std::string uid = HVUserData::sharedInstance().currentUid();
  const auto model = HVMsgService().getPmListModel(json);
  // Copied before the first return, so a refused request still carries its error text back.
  result.errorInfo = model->errorInfo;
  // Only the member the request was made for gets what it brought.
  if (!model->rs || !model->userInfoModel || model->userInfoModel->uId != uid) return result;
  // Set before the check for an empty list: an answer with no messages is still an answer, and a
  // resend relies on that difference.
  result.listed = true;
  if (model->pmList.empty() || !prepareTable(uid)) return result;
  {
    // Covers everything from reading the cached ids to saving. Otherwise two threads fetching the
    // same messages could both find them absent and insert them twice.
    std::lock_guard lock(storeMutex_);
    auto& table = HVMsgDBHelper::sharedInstance();
    const auto cachedIds = table.getCacheMsgIdsWithUserId(uid, otherIds);
    for (const auto& pm : model->pmList) {
      std::erase_if(pm->msgList, [&](const std::shared_ptr<HVMsgModel>& msg) {
        return std::find(cachedIds.begin(), cachedIds.end(), managerIntegerOf(msg->pmid)) != cachedIds.end();
      });
      // Claimed messages leave the conversation's list here, before the save, so they do not also
      // get a new row.
      auto arrived = claimArrived(uid, *pm);
      std::move(arrived.begin(), arrived.end(), std::back_inserter(result.arrived));
    }
    result.stored = table.saveMsgArrayWithUserId(uid, *model, isReaded);
  }
  if (!result.arrived.empty()) {
    // Runs after the lock is released, so other fetches are not held up while this thread waits
    // for the main one. The screens get copies because the caller still reads the originals.
    MainThread::performAndWait([this, shown = copies(result.arrived)] { notificationMsgListWithArray(shown); });
  }
  if (!result.stored) return result;
  // One banner per fetch, for the first conversation, however many arrived. The list is known to
  // be non-empty from the check above.
  const auto first = model->pmList.front();
  MainThread::performAndWait([this, first] { notificationShowMessageView(first); });
  return result;
}

// Own messages of the list that a failed row stands for take that row instead of a row of their own: the send
// reached the site though its answer was lost.
std::vector<std::shared_ptr<HVMsgModel>> HVMessageManager::claimArrived(const std::string& uid, HVPmModel& pm) {
  std::vector<std::shared_ptr<HVMsgModel>> arrived;
  std::vector<std::shared_ptr<HVMsgModel>> rest;
  // Splits the list in two. If own messages A and B and the partner's C arrive and a failed row
  // matches A, then A is returned as sent, and B and C stay in the list to be saved.
  for (auto& msg : pm.msgList) {
    auto sent = std::make_shared<HVMsgModel>(*msg);
    sent->plid = pm.plid;
    // Source 0 marks the member's own messages, as set when sending; the partner's are not looked
    // up among the failed rows.
    const auto tempTimeId =
        msg->source == 0 ? HVMsgDBHelper::sharedInstance().claimFailedMsgWithUserId(uid, pm.fromUid, *sent)
                         : std::nullopt;
    if (!tempTimeId) {
      rest.push_back(std::move(msg));
      continue;
    }
    // Carries the row's temporary id, by which a resend recognises its own message.
    sent->tempTimeId = tempTimeId;
    sent->status = 0;
    arrived.push_back(std::move(sent));
  }
  pm.msgList = std::move(rest);
  return arrived;
}

std::shared_ptr<HVMsgListModel> HVMessageManager::getPmSessionlistWithCache(bool cache) {
  return HVMsgService().getPmSessionlistModel(cache);
}

void HVMessageManager::readMsgList(const std::string& otherUserId) {
  // When the table reports false, the screens are not told and the badge is not recounted.
  if (!HVMsgDBHelper::sharedInstance().readCacheMsgWithUserId(HVUserData::sharedInstance().currentUid(), otherUserId)) {
    return;
  }
  MainThread::performAndWait([this] { notificationUserListWithDic(std::nullopt); });
}

// Answers from the table when it has a page, and asks the site only when that page is empty or
// absent. Null means the member's table could not be prepared.
std::shared_ptr<HVMsgListModel> HVMessageManager::getMsgListWithPmModel(const HVPmModel& pmModel,
                                                                        const std::optional<std::string>& time,
                                                                        bool isHistory) {
  const std::string uid = HVUserData::sharedInstance().currentUid();
  if (!prepareTable(uid)) return nullptr;
  HVMsgService service;
  auto page = service.getCacheMsgListModelWithOtherUserId(pmModel.fromUid, time, isHistory);
  if (page->msgList && !page->msgList->empty()) return page;
  const auto latest = HVMsgDBHelper::sharedInstance().getCacheLatestTimeWithUserId(uid, {pmModel.fromUid});
  std::optional<HVPmRequestText::Cached> cached;
  if (const auto found = latest.find(pmModel.fromUid); found != latest.end()) {
    cached = HVPmRequestText::Cached{found->second.second, found->second.first};
  }
  // Bounded by a stop time where the heartbeat uses a start time, and stored as read. The result
  // is not checked: whatever was saved, the answer comes from reading the table again, so a failed
  // fetch gives whatever page the table has.
  saveMessageWithJsonParm(
      HVPmRequestText::pmlist({HVPmRequestText::entry(pmModel.fromUid, pmModel.plid, pmModel.lastPmId, cached,
                                                      "stopTime", time)}),
      {pmModel.fromUid}, true);
  return service.getCacheMsgListModelWithOtherUserId(pmModel.fromUid, time, isHistory);
}

// Starts from the clock in milliseconds plus the position in the batch, then moves past the last
// id if needed. With 5000 handed out last, a clock at 4998 gives 5001, so a clock set back does
// not repeat an id.
std::string HVMessageManager::nextTempTimeId(std::size_t index) {
  const auto now = static_cast<std::int64_t>(HVClock::now() * 1000) + static_cast<std::int64_t>(index);
  std::lock_guard lock(stateMutex_);
  // Strictly increasing across batches, so two rows in flight never share their key.
  lastTempTimeId_ = std::max(now, lastTempTimeId_ + 1);
  return std::to_string(lastTempTimeId_);
}

// Sends the messages one after another. True means the batch was processed, not that each message
// arrived; the outcome of each is in its status: 1 sending, 0 sent, 2 failed.
bool HVMessageManager::sendMsgWithArray(std::vector<std::shared_ptr<HVMsgModel>> msgArray, bool isReSend) {
  const std::string uid = HVUserData::sharedInstance().currentUid();
  if (!prepareTable(uid)) return false;
  // The screens get copies: these are changed on this thread while they show them.
  auto messages = copies(msgArray);
  if (!isReSend) {
    const auto avatar = HVUserData::sharedInstance().currentUserValue("avator");
    for (std::size_t i = 0; i < messages.size(); ++i) {
      auto& msg = *messages[i];
      msg.tempTimeId = nextTempTimeId(i);
      // The temporary id doubles as the time until the site's answer brings the real one. A later
      // resend depends on this to find the row.
      msg.time = boost::json::value(*msg.tempTimeId);
      msg.source = 0;
      msg.status = 1;
      msg.avatar = avatar ? std::optional<boost::json::value>(*avatar) : std::nullopt;
    }
    // The rows are written before any network call, so a run that ends midway leaves them marked
    // as sending, and the next run's first table check turns them into failed ones.
    if (!HVMsgDBHelper::sharedInstance().saveMsgWithUserId(uid, messages)) return false;
    MainThread::performAndWait([this] { notificationChatRoomWithArray({}); });
  } else {
    for (auto& msg : messages) {
      // A message that was not sent still has its temporary id as its time, so the row's key is
      // recovered from there.
      msg->tempTimeId = msg->time ? textOf(&*msg->time) : "";
      msg->status = 1;
    }
    MainThread::performAndWait([this, shown = copies(messages)] { notificationChatRoomWithArray(shown); });
  }
  for (auto& msg : messages) {
    // A new message cannot be on the site yet and goes straight out. For Arrived nothing more is
    // done, because storing the list already updated the row and told the screens.
    const auto arrival = isReSend ? lookForArrival(uid, *msg) : Arrival::Absent;
    if (arrival == Arrival::Absent) {
      sendOne(uid, *msg);
    } else if (arrival == Arrival::Unknown) {
      // Back to failed with the site's error text, so the member can try again later.
      msg->status = 2;
      finishSend(uid, *msg);
    }
  }
  return true;
}

// A failed message may be on the site already: its send went out and the site stalled past the time-out. The
// conversation's newer messages are fetched first, as after a heartbeat, and storing them marks it sent. While
// the site gives no list nothing is sent: a second send could deliver it twice.
HVMessageManager::Arrival HVMessageManager::lookForArrival(const std::string& uid, HVMsgModel& msg) {
  // The latest cached time is the starting point of the request; without one it has no start.
  const auto latest = HVMsgDBHelper::sharedInstance().getCacheLatestTimeWithUserId(uid, {msg.fromUid});
  std::optional<HVPmRequestText::Cached> cached;
  if (const auto found = latest.find(msg.fromUid); found != latest.end()) {
    cached = HVPmRequestText::Cached{found->second.second, found->second.first};
  }
  const auto entry = HVPmRequestText::entry(msg.fromUid, msg.plid, msg.pmid, cached, "startTime",
                                            cached ? std::optional<std::string>(cached->time) : std::nullopt);
  const auto stored = store(HVPmRequestText::pmlist({entry}), {msg.fromUid}, false);
  if (!stored.listed) {
    msg.errorInfo = stored.errorInfo;
    return Arrival::Unknown;
  }
  // The fetch may also have brought new messages from the partner, so the chat is told to reload
  // before any second send.
  if (stored.stored) MainThread::performAndWait([this] { notificationMsgListWithArray({}); });
  // The fetch may have claimed several failed rows; what counts is whether this message's own row
  // is among them.
  const bool arrived = std::any_of(stored.arrived.begin(), stored.arrived.end(),
                                   [&msg](const auto& sent) { return sent->tempTimeId == msg.tempTimeId; });
  return arrived ? Arrival::Arrived : Arrival::Absent;
}

// Replaces the local path in the content with the uploaded address. The type must be set, which
// the caller ensures by coming here only for "image" and "audio". On failure the message is left
// unchanged.
bool HVMessageManager::uploadAttachment(HVMsgModel& msg) {
  const std::string type = textOf(&*msg.type);
  const std::string content = msg.content ? textOf(&*msg.content) : "";
  // Pictures are scaled and encoded again, while other files go up byte for byte.
  const auto bytes = type == "image" ? pictureBytes(content) : fileBytes(content);
  if (!bytes) return false;
  const auto reply =
      HVUploadAttachmentService::HolvansSendattachmentandData({*bytes}, type, std::nullopt, std::nullopt, "pm",
                                                              std::nullopt);
  if (!reply || reply->AttachmentModelArray.empty()) return false;
  const auto& attachment = *reply->AttachmentModelArray.front();
  if (!attachment.ID || !attachment.urlName) return false;
  msg.content = boost::json::value(*attachment.urlName);
  return true;
}

void HVMessageManager::sendOne(const std::string& uid, HVMsgModel& msg) {
  const std::string type = msg.type ? textOf(&*msg.type) : "text";
  const std::string content = msg.content ? textOf(&*msg.content) : "";
  const bool remote = content.find("http://") != std::string::npos || content.find("https://") != std::string::npos;
  // An address is an upload's: a voice clip whose send failed after its upload goes again as that address.
  const bool needsUpload = (type == "image" || type == "audio") && !remote;
  // The upload has to succeed before the message is sent, because the request is built from the
  // content that the upload rewrites.
  if (needsUpload && !uploadAttachment(msg)) {
    msg.status = 2;  // no text: the picture or voice never reached the site
  } else {
    const auto reply = HVMsgService().sendMsg(HVPmRequestText::send(msg));
    if (reply->rs) {
      // The site's id, time and conversation replace the provisional ones. The temporary id stays,
      // since the row was saved with it.
      msg.status = 0;
      msg.pmid = reply->pmid;
      msg.time = reply->time;
      msg.plid = reply->plid;
    } else {
      msg.status = 2;
      msg.errorInfo = reply->errorInfo;
    }
  }
  finishSend(uid, msg);
}

// Updates the row before telling the screens, so that anything reading the table in response sees
// the new state. It saves an uploaded address too, which lets a retry skip the upload.
void HVMessageManager::finishSend(const std::string& uid, const HVMsgModel& msg) {
  HVMsgDBHelper::sharedInstance().updateMsgWithUserId(uid, msg);
  MainThread::performAndWait(
      [this, shown = std::make_shared<HVMsgModel>(msg)] { notificationMsgListWithArray({shown}); });
}

bool HVMessageManager::deletePlid(const std::string& plid, const std::string& toUserId) {
  const auto reply = HVMsgService().deleteMsg(HVPmRequestText::deleteConversation(plid), toUserId, "delplid");
  // If the site refuses, the screens are not notified.
  if (!reply->rs) return false;
  MainThread::performAndWait([this] { notificationWithState(kUserList); });
  return true;
}

void HVMessageManager::resetForTesting() {
  observers_.clear();
  currentPmId_.reset();
  isShowPmlist_ = false;
  liveChats_.clear();
  // The mutex guards just the two fields below; those above are cleared without a lock.
  std::lock_guard lock(stateMutex_);
  lastTempTimeId_ = 0;
  tablesChecked_.clear();
}

}  // namespace hv
