#include "app/HVScreenLayers.h"

#include "app/AppTourStops.h"
#include "framework/FrameworkRegistration.h"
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
  addAppTourStops();
}

}  // namespace hv
