#include "topics/TopicsRegistration.h"

#include "framework/HVScreenRegistry.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/boards/HVBoardListComponentView.h"

namespace hv {

void registerTopicsScreens() {
  auto& registry = HVScreenRegistry::shared();
  registry.registerBody("HVTopicListComponentView",
                        [](const ui::Rect& frame) { return new HVTopicListComponentView(frame); });
  registry.registerBody("HVBoardListComponentView",
                        [](const ui::Rect& frame) { return new HVBoardListComponentView(frame); });
  addTopicsTourStops();
}

}  // namespace hv
