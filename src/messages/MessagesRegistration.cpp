#include "messages/MessagesRegistration.h"

#include "framework/HVMessageCentreHooks.h"
#include "messages/HVMessageManager.h"

namespace hv {

void registerMessagesScreens() {
  HVMessageCentreHooks::setBadgeRecount([] { HVMessageManager::sharedInstance().notificationMessageTag(); });
}

}  // namespace hv
