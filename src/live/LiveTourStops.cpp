#include "live/LiveTourStops.h"

#include "api/HVLoginService.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVOperationQueue.h"
#include "framework/HVNavigationHelper.h"
#include "live/ZVLiveListView.h"
#include "live/ZVLiveShowExtendViewPlayErrView.h"
#include "live/ZVPlayViewController.h"
#include "live/ZVRtmpPlayView.h"
#include "platform/NavigationController.h"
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
}

}  // namespace hv
