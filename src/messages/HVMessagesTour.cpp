/*
 * Registers tour stops that bring the message screens into fixed, showable states. Apart from the
 * announcement stops, each logs in first and has the demo site's driver endpoints write the data
 * it shows. A stop then pushes a screen and calls settle, so that queued loads and pictures are in
 * before the stop ends; the banner stop instead hands a heart model to the message centre and
 * takes its own snapshot. The unsent-message stops open the chat twice, because the second opening
 * has to read rows they add to the local table in between.
 */
#include "messages/HVMessagesTour.h"

#include <memory>
#include <optional>
#include <string>

#include "api/HVHeartService.h"
#include "api/HVLoginService.h"
#include "api/HVMsgDBHelper.h"
#include "core/HVClock.h"
#include "core/HVHttpTransport.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVPublicViewController.h"
#include "messages/HVAlertMessageView.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "platform/NavigationController.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicsTour.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// The uid the stops treat as the member's own: the drivers get it as the receiving side, and the
// local message table is written under it.
constexpr const char* kMe = "2";

// The site's demo endpoints make other members write.
void drive(const std::string& path, const boost::json::object& fields) {
  // The reply is not looked at, so a driver that wrote nothing shows up only as absent rows in the
  // stop.
  HVHttpTransport::postForm(VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("") + path, fields, 10, 0);
}

void logIn() { HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt); }

// Work that finishes may start more after a delay, so the queue is drained, 1.2 seconds pass and
// it is drained again. Pictures are waited for last, since their addresses come from the rows
// those loads fill.
void settle(TourContext& t) {
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(1.2);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  waitForPictures(t);
}

HVBaseComponentView* openComponent(TourContext& t, const std::string& type, const std::string& title,
                                   std::optional<std::string> annoId = std::nullopt) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = type;
  element->model->style = "flat";
  element->model->title = title;
  element->annoId = std::move(annoId);
  auto controller = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(controller, false);
  // The local shared_ptr ends here, so the returned view can be used only as long as the
  // navigation stack keeps the controller.
  return controller->componentView();
}

void noticeStop(int order, const std::string& type, const std::string& title) {
  // The stop runs after this function has returned, so type and title are captured by value.
  ui::testing::TourStops::shared().add(order, "notices-" + type, [type, title](TourContext& t) {
    logIn();
    drive("/forum-site/driver/notices", {{"uid", kMe}, {"count", 24}});
    openComponent(t, type, title);
    settle(t);
  });
}

// 阿强, whose messages no earlier stop has fetched, so the chat pages the site's history.
HVMsgChatRoomViewController* openTourChat(TourContext& t) {
  HVPmModel pm;
  pm.fromUid = "4";
  pm.name = boost::json::value("阿强");
  auto chat = std::make_shared<HVMsgChatRoomViewController>(std::move(pm));
  t.navigation().pushViewController(chat, false);
  // Callers read the message list through the returned pointer, so the first page has to be in
  // before it is handed back.
  settle(t);
  return chat.get();
}

// The member and 阿强 have written to each other for a long time: the newest rows hold texts with emoticons,
// pictures and voice clips.
void openTourLongChat(TourContext& t) {
  logIn();
  drive("/forum-site/driver/chat", {{"uid", kMe}, {"with", "4"}, {"count", 10000}});
  openTourChat(t);
}

std::shared_ptr<HVMsgModel> tourOwnMessage(const char* type, const std::string& content, std::int64_t time, int status) {
  auto msg = std::make_shared<HVMsgModel>();
  // An own message carries the partner's uid here too, just as the chat screen stamps what it
  // sends; the uid names the conversation, not the writer.
  msg->fromUid = "4";
  msg->type = boost::json::value(type);
  msg->content = boost::json::value(content);
  msg->time = boost::json::value(std::to_string(time));
  // The same digits as time: the chat finds the row of a finished send by comparing a row's time
  // with tempTimeId.
  msg->tempTimeId = std::to_string(time);
  msg->status = status;
  // Stamped as the message centre stamps what the member sends.
  if (const auto avatar = HVUserData::sharedInstance().currentUserValue("avator")) msg->avatar = boost::json::value(*avatar);
  return msg;
}

// One text still sending and one that failed, as a run cut short leaves them, after the stored history.
HVMsgChatRoomViewController* openTourChatWithUnsent(TourContext& t) {
  openTourLongChat(t);
  // The first chat goes away so that opening it again reads the table with the two rows added
  // below.
  t.navigation().popViewControllerAnimated(false);
  // Seconds become milliseconds: a clock at 1700000000.5 gives 1700000000500. The failed text
  // takes one millisecond more, which keeps the two temporary times apart and puts it last.
  const auto now = static_cast<std::int64_t>(HVClock::now() * 1000);
  const auto failed = tourOwnMessage("text", "网络不好，这条没发出去", now + 1, 2);
  auto& table = HVMsgDBHelper::sharedInstance();
  table.saveMsgWithUserId(kMe, {tourOwnMessage("text", "照片收到了吗？[疑问]", now, 1), failed});
  table.updateMsgWithUserId(kMe, *failed);
  return openTourChat(t);
}

}  // namespace

void addMessagesTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(750, "message-list", [](TourContext& t) {
    logIn();
    drive("/forum-site/driver/conversations", {{"uid", kMe}, {"count", 30}});
    openComponent(t, "messagelist", "消息");
    settle(t);
    // Their messages reach the table, so the rows carry unread counts.
    HVMessageManager::sharedInstance().handleHeartModel(*HVHeartService().getHeartModel(), HVUserData::sharedInstance().currentUid());
    // Handling the heart model can set off new loads, so the stop settles a second time.
    settle(t);
  });
  noticeStop(751, "atList", "提到我的");
  noticeStop(752, "replyList", "回复我的");
  noticeStop(753, "newFirendList", "好友通知");
  // The announcement stops need neither a login nor driven data: the last argument names the
  // announcement to open.
  stops.add(754, "announcement-text", [](TourContext& t) {
    openComponent(t, "Announcement", "公告", "1");
    settle(t);
  });
  stops.add(755, "announcement-link", [](TourContext& t) {
    openComponent(t, "Announcement", "公告", "2");
    settle(t);
  });
  stops.add(757, "chat", [](TourContext& t) { openTourLongChat(t); });
  stops.add(758, "chat-sending-failed", [](TourContext& t) { openTourChatWithUnsent(t); });
  stops.add(759, "chat-sheet", [](TourContext& t) {
    auto* chat = openTourChatWithUnsent(t);
    if (chat->msgList().empty()) return;  // nothing came: the stop shows the empty chat
    // When the last row is the failed own text, its sheet offers both copy and resend.
    chat->longClickItem(chat->msgList().back());
    t.advance(0.5);
  });
  stops.add(756, "message-banner", [](TourContext& t) {
    logIn();
    drive("/forum-site/driver/pm", {{"from", "3"}, {"to", kMe}, {"content", "今晚一起看球吗？"}});
    HVMessageManager::sharedInstance().handleHeartModel(*HVHeartService().getHeartModel(), HVUserData::sharedInstance().currentUid());
    t.advance(0.7);
    // The snapshot is taken inside the stop because the banner is dismissed before the stop
    // returns.
    t.snapshot("message-banner");
    // Later stops show no banner.
    HVAlertMessageView::sharedInstance().alertViewDismissed();
    t.advance(0.7);
  });
}

}  // namespace hv
