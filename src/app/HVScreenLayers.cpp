/*
 * Calls each layer's registration in one fixed order, from the framework up to the live screens,
 * and adds the app's own tour stops after them. A new layer's call belongs after those of the
 * layers it builds on.
 */
#include "app/HVScreenLayers.h"

#include "app/AppTourStops.h"
#include "framework/FrameworkRegistration.h"
#include "framework/WidgetsRegistration.h"
#include "kit/KitRegistration.h"
#include "account/AccountRegistration.h"
#include "composer/ComposerRegistration.h"
#include "live/LiveRegistration.h"
#include "messages/MessagesRegistration.h"
#include "share/ShareRegistration.h"
#include "web/WebRegistration.h"
#include "topic/TopicRegistration.h"
#include "topics/TopicsRegistration.h"

namespace hv {

void registerAllScreens() {
  registerFrameworkScreens();
  registerWidgetsScreens();
  registerKitScreens();
  registerTopicsScreens();
  registerTopicScreens();
  registerShareScreens();
  registerComposerScreens();
  registerAccountScreens();
  registerMessagesScreens();
  registerWebScreens();
  registerLiveScreens();
  addAppTourStops();
}

}  // namespace hv
