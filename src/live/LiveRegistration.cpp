#include "live/LiveRegistration.h"

#include <memory>

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVGlobal.h"
#include "core/MqttImClient.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "live/LiveTourStops.h"
#include "live/ZVLiveListView.h"
#include "live/ZVPlayViewController.h"
#include "platform/DelayedCall.h"

namespace hv {
namespace {

// The chat broker of the build's settings, on the port the client was started with where it was given one.
std::shared_ptr<ImClient> liveChatClient() {
  return std::make_shared<MqttImClient>(ZVSettingText("liveChatHost").value_or("127.0.0.1"),
                                        ZVAPI_Data::sharedInstance().chatPort(),
                                        ZVSettingText("liveChatAppKey").value_or(""));
}

}  // namespace

void registerLiveScreens() {
  ZVChatRoomHelper::install(liveChatClient(), [](double seconds, std::function<void()> call) {
    ui::DelayedCall::performAfterDelay(seconds, std::move(call), nullptr);
  });
  auto& registry = HVScreenRegistry::shared();
  registry.registerBody("ZVLiveListView", [](const ui::Rect& frame) { return new ZVLiveListView(frame); });
  registry.registerController<route::LiveVideo>("ZVPlayViewController", [](const route::LiveVideo& args) {
    ZVLiveVideoModel video;
    video.videoId = args.videoId;
    return std::make_shared<ZVPlayViewController>(std::move(video));
  });
  addLiveTourStops();
}

}  // namespace hv
