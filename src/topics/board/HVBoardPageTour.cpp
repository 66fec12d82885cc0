#include "topics/board/HVBoardPageTour.h"

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>

#include "api/HVLoginService.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "platform/NavigationController.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicListComponentView.h"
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
  element->boardContent = 1;
  element->huaSubBoard = true;
  auto controller = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(controller, false);
  auto* page = dynamic_cast<HVTopicListComplexComponentView*>(controller->componentView());
  t.pumpUntil([page] { return page && page->allTopicListView() && !page->allTopicListView()->rows().empty(); });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  return page;
}

// The filter and publish kinds come with a member's settings: a demo member logs in for the picture and out
// again, so later stops see the client as the tour found it.
void asMember(TourContext& t, const std::string& name, const std::function<void()>& show) {
  auto& session = HVUserData::sharedInstance();
  const auto token = session.currentUserValue("token");
  const bool visitor = !token || token->size() <= 1;
  if (visitor) HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt);
  session.loadData();
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  show();
  t.advance(0.5);
  t.snapshot(name);
  if (!visitor) return;
  if (const auto uid = session.currentUserValue("uid")) {
    const boost::json::value id(*uid);
    session.clearUserSetWithUid(&id);
  }
}

void tap(HVTopicListComplexComponentView* page, const char* type) {
  if (!page) return;
  HVComponentModel item;
  item.type = type;
  page->topNavBarButtonClickWithModel(item);
}

}  // namespace

void addBoardPageTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(420, "board-page", [](TourContext& t) { openBoardPage(t, "flat"); });
  stops.add(421, "board-page-card", [](TourContext& t) { openBoardPage(t, "card"); });
  stops.add(422, "board-page-filter", [](TourContext& t) {
    asMember(t, "board-page-filter", [&t] { tap(openBoardPage(t, "flat"), "topCentButton"); });
  });
  stops.add(423, "board-page-publish-menu", [](TourContext& t) {
    asMember(t, "board-page-publish-menu", [&t] { tap(openBoardPage(t, "flat"), "publish"); });
  });
}

}  // namespace hv
