/*
 * Connects the live screens to the rest of the app: it installs the chat room helper with its
 * client and a delayed-call function, then registers the list, the watch screen and the tour
 * stops.
 */
#include "live/LiveRegistration.h"

#include <memory>

#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVGlobal.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "live/LiveTourStops.h"
#include "live/ZVLiveListView.h"
#include "live/ZVPlayViewController.h"
#include "platform/DelayedCall.h"

namespace hv {

void registerLiveScreens() {
  ZVChatRoomHelper::install(ZVLiveChatClient(), [](double seconds, std::function<void()> call) {
    ui::DelayedCall::performAfterDelay(seconds, std::move(call), nullptr);
  });
  auto& registry = HVScreenRegistry::shared();
  registry.registerBody("ZVLiveListView", [](const ui::Rect& frame) { return new ZVLiveListView(frame); });
  // The route carries just the video id, so the other fields of the model keep their defaults when
  // the screen opens.
  registry.registerController<route::LiveVideo>("ZVPlayViewController", [](const route::LiveVideo& args) {
    ZVLiveVideoModel video;
    video.videoId = args.videoId;
    return std::make_shared<ZVPlayViewController>(std::move(video));
  });
  addLiveTourStops();
}

}  // namespace hv
