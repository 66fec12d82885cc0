/*
 * Connects the message screens to the framework by name, so that the framework can create them
 * through factories. Run registerMessagesScreens before any of these names is looked up.
 */
#include "messages/MessagesRegistration.h"

#include "framework/HVMessageCentreHooks.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "messages/HVAnnouncementComponentView.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMessagesTour.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "messages/HVMsgUserListComponentView.h"
#include "messages/HVNoticeListComponentView.h"

namespace hv {

void registerMessagesScreens() {
  // Gives the framework a callback for recounting badges; the manager is fetched when the callback
  // runs, not here.
  HVMessageCentreHooks::setBadgeRecount([] { HVMessageManager::sharedInstance().notificationMessageTag(); });
  auto& registry = HVScreenRegistry::shared();
  // The text is the lookup key and must match the name used by whoever requests the body. The
  // factory returns a plain new object, so the receiver must take care of its lifetime.
  registry.registerBody("HVMsgUserListComponentView",
                        [](const ui::Rect& frame) { return new HVMsgUserListComponentView(frame); });
  registry.registerBody("HVNoticeListComponentView",
                        [](const ui::Rect& frame) { return new HVNoticeListComponentView(frame); });
  registry.registerBody("HVAnnouncementComponentView",
                        [](const ui::Rect& frame) { return new HVAnnouncementComponentView(frame); });
  // Controllers are returned as shared pointers, unlike bodies, and are built from the typed
  // route's arguments.
  registry.registerController<route::ChatRoom>("HVMsgChatRoomViewController", [](const route::ChatRoom& args) {
    return std::make_shared<HVMsgChatRoomViewController>(args.pmModel);
  });
  addMessagesTourStops();
}

}  // namespace hv
