#include "app/HVScreenLayers.h"

#include "app/AppTourStops.h"
#include "app/HVSignInView.h"
#include "framework/FrameworkRegistration.h"
#include "framework/HVScreenRegistry.h"
#include "framework/WidgetsRegistration.h"
#include "kit/KitRegistration.h"
#include "topic/TopicRegistration.h"
#include "topics/TopicsRegistration.h"

namespace hv {

void registerAllScreens() {
  registerFrameworkScreens();
  registerWidgetsScreens();
  registerKitScreens();
  registerTopicsScreens();
  registerTopicScreens();
  // Until the accounts screens register the daily sign-in.
  HVScreenRegistry::shared().registerAction("HVSignInView", &HVSignInView::HVSignView);
  addAppTourStops();
}

}  // namespace hv
