/*
 * Registers tour stops that push a board page with fixed settings and wait for its rows, the
 * shared queue and the pictures in turn. Two stops only open the page, one for each style; the
 * other two do so inside snapshotAsMember and then press a top bar button, found by its type, to
 * open the filter or the publish menu.
 */
#include "topics/board/HVBoardPageTour.h"

#include <memory>
#include <string>

#include "core/HVOperationQueue.h"
#include "framework/HVPublicViewController.h"
#include "platform/NavigationController.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/HVTopicsTour.h"
#include "topics/board/HVTopicListComplexComponentView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

HVTopicListComplexComponentView* openBoardPage(TourContext& t, const std::string& style) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = "topiclist";
  element->model->style = style;
  element->model->title = "茶馆";
  element->model->extParams = std::make_shared<HVExtParamsModel>();
  element->model->extParams->forumId = std::string("2");
  // Together these two give the page all five tabs. A boardContent other than 0 also brings the
  // all tab, whose list the wait below looks at; without it allTopicListView() would stay null.
  element->boardContent = 1;
  element->huaSubBoard = true;
  auto controller = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(controller, false);
  auto* page = dynamic_cast<HVTopicListComplexComponentView*>(controller->componentView());
  t.advance(0.3);
  t.pumpUntil([page] { return page && page->allTopicListView() && !page->allTopicListView()->rows().empty(); });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  waitForPictures(t);
  return page;
}

void tapBar(TourContext& t, HVTopicListComplexComponentView* page, const char* type) {
  // page is null if the controller's component is of another type; then no button is pressed.
  if (page) tapTopBarButton(t.navigation().topViewController()->view(), type);
}

}  // namespace

void addBoardPageTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(420, "board-page", [](TourContext& t) { openBoardPage(t, "flat"); });
  stops.add(421, "board-page-card", [](TourContext& t) { openBoardPage(t, "card"); });
  stops.add(422, "board-page-filter", [](TourContext& t) {
    snapshotAsMember(t, "board-page-filter", [&t] { tapBar(t, openBoardPage(t, "flat"), "topCentButton"); });
  });
  stops.add(423, "board-page-publish-menu", [](TourContext& t) {
    // showPublish returns early when a login is needed, so the menu opens only past that check.
    snapshotAsMember(t, "board-page-publish-menu", [&t] { tapBar(t, openBoardPage(t, "flat"), "publish"); });
  });
}

}  // namespace hv
