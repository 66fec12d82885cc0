#include "topics/portal/HVPortalTour.h"

#include <memory>
#include <string>

#include "core/HVOperationQueue.h"
#include "framework/HVPublicViewController.h"
#include "platform/NavigationController.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicsTour.h"
#include "topics/portal/HVPortalsListComponentView.h"

namespace hv {

namespace {

void portalStop(int order, const std::string& style) {
  ui::testing::TourStops::shared().add(order, "portal-list-" + style, [style](ui::testing::TourContext& t) {
    auto element = std::make_shared<HVComponentViewBaseModel>();
    element->model = std::make_shared<HVComponentModel>();
    element->model->type = "newslist";
    element->model->style = style;
    element->model->title = "资讯";
    element->model->extParams = std::make_shared<HVExtParamsModel>();
    element->model->extParams->newsModuleId = std::string("4");
    auto controller = std::make_shared<HVPublicViewController>(element);
    t.navigation().pushViewController(controller, false);
    auto* list = dynamic_cast<HVPortalsListComponentView*>(controller->componentView());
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
