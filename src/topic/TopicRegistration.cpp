/*
 * Ties the topic route to a factory that makes a new page from the route's arguments, and adds the
 * topic tours' stops.
 */
#include "topic/TopicRegistration.h"

#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "topic/HVTopicCellsTour.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/HVTopicTour.h"

namespace hv {

void registerTopicScreens() {
  HVScreenRegistry::shared().registerController<route::TopicContent>(
      "HVTopicContentViewController", [](const route::TopicContent& args) {
        auto page =
            std::make_shared<HVTopicContentViewController>(args.boardId, args.topicId.value_or(""), args.boardName);
        // These three aren't constructor arguments, so they are set before the page is handed over
        // and shown.
        page->style = args.style;
        page->isReplyed = args.isReplyed;
        page->titleStyle = args.titleStyle;
        return page;
      });
  addTopicTourStops();
  addTopicCellsTourStops();
}

}  // namespace hv
