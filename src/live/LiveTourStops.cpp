#include "live/LiveTourStops.h"

#include "api/HVLoginService.h"
#include "api/live/ZVLiveVideoListService.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "live/ZVChatRoomMessageView.h"
#include "live/ZVLiveListView.h"
#include "live/ZVLiveShowExtendViewPlayErrView.h"
#include "live/ZVLiveShowVideoInfoViewStyle2.h"
#include "live/ZVPlayViewController.h"
#include "live/ZVRtmpPlayView.h"
#include "live/ZVUserInfoExtendView.h"
#include "live/ZVUserInfoView.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {
namespace {

using ui::testing::TourContext;

ZVLiveListView* shownLiveList(TourContext& t) {
  auto* top = t.navigation().topViewController();
  const auto lists = top ? ui::testing::findViews<ZVLiveListView>(top->view()) : std::vector<ZVLiveListView*>();
  return lists.empty() ? nullptr : lists.front();
}

// The watch screen the router pushed, once it is on top.
ZVPlayViewController* shownWatchScreen(TourContext& t) {
  ZVPlayViewController* screen = nullptr;
  t.pumpUntil([&] {
    screen = dynamic_cast<ZVPlayViewController*>(t.navigation().topViewController());
    return screen != nullptr;
  });
  t.advance(1);  // the push slides in
  return screen;
}

// The watch screen sits behind the login gate: a member logged in and bound to the live server opens it.
ZVPlayViewController* openWatchScreen(TourContext& t, const std::string& videoId) {
  HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt);
  ZVLoginBindService::login();
  HVNavigationHelper::HVNavigationHelperPushToZorvikLiveWithVideoId(videoId);
  return shownWatchScreen(t);
}

// The watch screen of a video on air, once its picture shows.
ZVPlayViewController* playingWatchScreen(TourContext& t, const std::string& videoId) {
  auto* screen = openWatchScreen(t, videoId);
  if (screen) t.pumpUntil([&] { return !screen->waitView() && !screen->playView()->image().isNull(); }, 20);
  return screen;
}

// The tour's clock moves no faster than the stream plays: the player's watchdog counts a check without a frame
// between as a stall and shows the network pill, which a stream that plays does not show.
void playFor(TourContext& t, double seconds) {
  constexpr double kStep = 0.25;
  for (double played = 0; played < seconds; played += kStep) {
    t.pumpUntil([] { return false; }, kStep);
    t.advance(kStep);
  }
}

// Lines other viewers of the room would send; the tour hands them to the screen as the chat room does.
void chatAsViewers(ZVPlayViewController& screen) {
  const std::pair<const char*, const char*> lines[] = {
      {"小红", "主播好！"}, {"路人甲", "这个画面好清楚"}, {"阿飞", "来自上海的问候"}, {"小红", "点个赞👍"}};
  int sender = 0;
  for (const auto& [name, content] : lines) {
    ZVChatMessageModel message;
    message.command = ZVMessageCommandMessage;
    message.name = name;
    message.content = content;
    message.userId = std::to_string(7001 + sender);
    message.openId = std::to_string(3 + sender++);
    screen.responseOnReceivedWithMessage(message);
  }
  ZVChatMessageModel join;
  join.command = ZVMessageCommandJoin;
  join.name = "新观众";
  join.userId = "7100";
  join.sentTime = 1765700000000;
  screen.responseOnReceivedWithMessage(join);
}

// The watch screen playing with the chat and some hearts in flight.
ZVPlayViewController* chattingWatchScreen(TourContext& t) {
  auto* screen = playingWatchScreen(t, "1001");
  if (!screen || !screen->messageView()) return nullptr;
  // The viewer list comes a second after the join, on the tour's clock.
  const auto listed = [&] { return screen->chatRoomView() && !screen->chatRoomView()->headViews().empty(); };
  for (int wait = 0; wait < 20 && !listed(); ++wait) {
    t.advance(0.5);
    t.pumpUntil(listed, 0.25);
  }
  // The clock ran ahead of the stream: its watchdog sees it play again once frames came in real time.
  for (int check = 0; check < 5 && !screen->netErrView()->isHidden(); ++check) {
    t.pumpUntil([] { return false; }, 0.5);
    t.advance(2);
  }
  chatAsViewers(*screen);
  for (int tap = 0; tap < 6; ++tap) {
    screen->messageView()->onClickLove();
    playFor(t, 0.25);
  }
  return screen;
}

// The viewer card once its name has come, pictured with its avatar, then closed.
void snapshotCard(TourContext& t, const char* name) {
  ZVUserInfoView* card = nullptr;
  t.pumpUntil([&] {
    const auto cards = ui::testing::findViews<ZVUserInfoView>(&t.window());
    card = cards.empty() ? nullptr : cards.front();
    return card && !card->inforView()->nameLabel()->text().empty();
  });
  if (!card) return t.skip();
  playFor(t, 1);  // the avatar arrives
  t.snapshot(name);
  card->dismiss();
  t.advance(0.5);
}

}  // namespace

void addLiveTourStops() {
  ui::testing::TourStops::shared().add(900, "live-list", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToZorvikLiveListAndModel(nullptr);
    ZVLiveListView* list = nullptr;
    t.pumpUntil([&] {
      list = shownLiveList(t);
      return list && list->videoListModel() && HVOperationQueue::GlobalQueue().operationCount() == 0;
    });
    if (!list || !list->videoListModel()) return t.skip();
    t.advance(1);
    t.pumpUntil([] { return false; }, 0.5);  // the covers arrive
    t.snapshot("live-list");
  });
  ui::testing::TourStops::shared().add(901, "live-watch", [](TourContext& t) {
    if (!playingWatchScreen(t, "1001")) return t.skip();
    t.snapshot("live-watch");
  });
  ui::testing::TourStops::shared().add(902, "live-watch-ended", [](TourContext& t) {
    auto* screen = playingWatchScreen(t, "1002");
    if (!screen) return t.skip();
    // As the anchor's forced close would.
    screen->playView()->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandForceClose);
    t.pumpUntil([&] { return !screen->errView()->isHidden(); });
    t.snapshot("live-watch-ended");
  });
  ui::testing::TourStops::shared().add(903, "live-off-air", [](TourContext& t) {
    auto* screen = openWatchScreen(t, "1004");
    if (!screen) return t.skip();
    t.pumpUntil([&] { return screen->photoBrowseView() != nullptr; }, 10);
    t.pumpUntil([] { return false; }, 0.5);  // the photos arrive
    t.snapshot("live-off-air");
  });
  ui::testing::TourStops::shared().add(904, "live-watch-chat", [](TourContext& t) {
    if (!chattingWatchScreen(t)) return t.skip();
    playFor(t, 0.5);
    t.snapshot("live-watch-chat");
  });
  ui::testing::TourStops::shared().add(905, "live-watch-chat-list", [](TourContext& t) {
    auto* screen = chattingWatchScreen(t);
    if (!screen) return t.skip();
    screen->messageView()->showChatRoomStyle(0);
    chatAsViewers(*screen);
    playFor(t, 1);
    t.snapshot("live-watch-chat-list");
  });
  ui::testing::TourStops::shared().add(906, "live-watch-input", [](TourContext& t) {
    auto* screen = chattingWatchScreen(t);
    if (!screen) return t.skip();
    ui::testing::tap(screen->chatButton());
    ui::testing::typeText(screen->messageView()->textView(), "大家晚上好");
    playFor(t, 0.5);
    t.snapshot("live-watch-input");
  });
  ui::testing::TourStops::shared().add(908, "live-watch-cover", [](TourContext& t) {
    // From the list the screen has the video's cover, blurred under the player until the stream's first frame.
    HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt);
    ZVLoginBindService::login();
    const auto list = ZVLiveVideoListService().getLiveVideoListDataWithSkipVideoId(std::nullopt, "20");
    if (!list || list->followList.empty()) return t.skip();
    auto watch = std::make_shared<ZVPlayViewController>(list->followList.front());
    t.navigation().pushViewController(watch, true);
    auto* screen = shownWatchScreen(t);
    if (!screen || !screen->coverView()) return t.skip();
    t.pumpUntil([&] { return !screen->coverView()->isHidden(); });
    t.snapshot("live-watch-cover");
  });
  ui::testing::TourStops::shared().add(909, "live-watch-anchor-card", [](TourContext& t) {
    auto* screen = playingWatchScreen(t, "1003");
    if (!screen) return t.skip();
    ui::testing::tap(screen->infoView()->userIconButton());
    snapshotCard(t, "live-watch-anchor-card");
  });
  ui::testing::TourStops::shared().add(907, "live-watch-card", [](TourContext& t) {
    auto* screen = chattingWatchScreen(t);
    if (!screen) return t.skip();
    screen->selectedUserModel({"3", "", "", "", ""});
    snapshotCard(t, "live-watch-card");
  });
}

}  // namespace hv
