/*
 * Adds three screen-tour stops, each opening a portal module in one row style. Each stop waits in
 * turn for the first rows, an empty global operation queue and the pictures, so later loading does
 * not change the screen after the stop ends.
 */
#include "topics/portal/HVPortalTour.h"

#include <string>

#include "core/HVOperationQueue.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicsTour.h"
#include "topics/portal/HVPortalsListComponentView.h"

namespace hv {

namespace {

void portalStop(int order, const std::string& style) {
  ui::testing::TourStops::shared().add(order, "portal-list-" + style, [style](ui::testing::TourContext& t) {
    auto* list = dynamic_cast<HVPortalsListComponentView*>(openTourPortal(t, "newslist", style));
    t.advance(0.3);
    t.pumpUntil([list] { return list && !list->rows().empty(); });
    t.advance(0.5);
    t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
    t.advance(0.5);
    waitForPictures(t);
  });
}

}  // namespace

void addPortalTourStops() {
  portalStop(440, "flat");
  portalStop(441, "card");
  portalStop(442, "neteaseNews");
}

}  // namespace hv
