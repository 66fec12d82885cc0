/*
 * Registers tour stops that push a topic list or board list onto the navigation stack, wait for
 * its data and pictures, and in some cases scroll it into place. A stop opens its screen through
 * openTourList, which builds the component model and returns the container's body; the stop then
 * casts that to the view it expects. Time moves through two calls: advance steps the animation
 * clock, while pumpUntil runs events until a condition holds. The other helpers open a portal
 * module, tap top-bar buttons, and take a snapshot inside a temporary login.
 */
#include "topics/HVTopicsTour.h"

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "api/HVLoginService.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVTopButton.h"
#include "framework/TopNViewHVComponentModel.h"
#include "kit/TSLADManager.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "topics/HVListADView.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/boards/HVBoardListComponentView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// The server load follows the cached one a moment later on the animation clock, which only the tour moves.
std::shared_ptr<HVListADViewModel> firstSlot(const std::vector<HVTopicListComponentView::Row>& rows) {
  // Rows are variants, so get_if passes over topics, announcements and board headers; the null
  // answer means the loaded rows hold no ad slot.
  for (const auto& row : rows) {
    if (const auto* slot = std::get_if<std::shared_ptr<HVListADViewModel>>(&row)) return *slot;
  }
  return nullptr;
}

// Rows may come from the cache first, so their presence does not end the wait: the clock moves on
// to let the server load start, the operation queue drains, and the pictures come last, since rows
// ask for them after layout.
void waitForRows(TourContext& t, HVTopicListComponentView* list) {
  t.advance(0.3);
  t.pumpUntil([list] { return list && !list->rows().empty(); });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  waitForPictures(t);
}

void topicListStop(int order, const std::string& style, const std::string& boardId) {
  ui::testing::TourStops::shared().add(order, "topic-list-" + style, [style, boardId](TourContext& t) {
    // The cast gives null when the container built another kind of body; the wait conditions test
    // for that before they touch the list.
    auto* list = dynamic_cast<HVTopicListComponentView*>(openTourList(t, "topiclistSimple", style, boardId, "茶馆"));
    waitForRows(t, list);
  });
}

void boardListStop(int order, const std::string& style) {
  ui::testing::TourStops::shared().add(order, "board-list-" + style, [style](TourContext& t) {
    auto* boards = dynamic_cast<HVBoardListComponentView*>(openTourList(t, "forumlist", style, "", "版块"));
    t.advance(0.3);
    t.pumpUntil([boards] { return boards && !boards->sections().empty(); });
    t.advance(0.5);
    waitForPictures(t);
  });
}

// A list's ad slot holding a web ad, scrolled to the top of the screen: its page is made and loads only now.
void showListWebAd(TourContext& t) {
  auto& ads = TSLADManager::sharedInstance();
  // The fixed draw has to be in place before the list opens and stay until its rows are in. It is
  // removed before the early return below, so a skipped stop does not leave it behind for later
  // ones.
  ads.setRandomSourceForTesting([] { return 0u; });  // an even draw gives the slot the web kind of list ad
  auto* list = dynamic_cast<HVTopicListComponentView*>(openTourList(t, "topiclistSimple", "flat", "2", "茶馆"));
  waitForRows(t, list);
  ads.setRandomSourceForTesting(nullptr);
  const auto at = list ? slotRow(list->rows(), firstSlot(list->rows())) : std::nullopt;
  // Without a row index there is nothing to scroll to, so the stop is skipped.
  if (!at) return t.skip();
  list->tableView()->setContentOffset({0, list->tableView()->rectForRowAtIndexPath({0, *at}).y()}, false);
  t.advance(0.5);
  ui::WebView* web = nullptr;
  t.pumpUntil(
      [&] {
        // The cell is looked up afresh on each turn instead of being held, so web points into the
        // row as it stands at that moment, or is null while the row has no web view.
        auto* row = list->tableView()->cellForRowAtIndexPath({0, *at});
        web = row ? ui::testing::findView<ui::WebView>(row) : nullptr;
        return web && !web->isLoading() && !web->currentURL().empty();
      },
      20);
  // A page can finish loading before it has drawn anything, hence a second, shorter wait for
  // visible content.
  if (web) t.pumpUntil([web] { return !ui::testing::drawsBlank(web); }, 10);
}

}  // namespace

void addTopicsTourStops() {
  topicListStop(400, "flat", "2");
  topicListStop(401, "card", "2");
  topicListStop(402, "tieba", "2");
  topicListStop(430, "imageSudoku", "2");
  topicListStop(431, "neteaseNews", "2");
  ui::testing::TourStops::shared().add(403, "topic-list-end", [](TourContext& t) {
    auto* list = dynamic_cast<HVTopicListComponentView*>(openTourList(t, "topiclistSimple", "flat", "2", "茶馆"));
    waitForRows(t, list);
    // Up to three pages are added to the first. Each load drains the queue before the next is
    // asked for, so every page is applied on top of the rows before it.
    for (int page = 0; page < 3 && list; ++page) {
      list->loadDateWithString(HVListLoadMode::LoadMore);
      t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
      t.advance(0.5);
    }
    // Puts the end of the content at the bottom edge: 2000 of content in a list 600 high gives an
    // offset of 1400.
    if (list) list->tableView()->setContentOffset({0, list->tableView()->contentSize().height - list->h()}, false);
    t.advance(0.5);
    waitForPictures(t);
  });
  ui::testing::TourStops::shared().add(404, "topic-list-web-ad", showListWebAd);
  boardListStop(410, "flat");
  boardListStop(411, "card");
}

HVBaseComponentView* openTourList(TourContext& t, const std::string& type, const std::string& style,
                                  const std::string& boardId, const std::string& title) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = type;
  element->model->style = style;
  element->model->title = title;
  element->model->extParams = std::make_shared<HVExtParamsModel>();
  // Without a board the id stays absent instead of becoming an empty string; the board list stops
  // rely on this.
  if (!boardId.empty()) element->model->extParams->forumId = boardId;
  element->model->extParams->orderby = "all";
  auto controller = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(controller, false);
  // The body belongs to the controller, which the navigation stack keeps after this function
  // returns; the pointer is good for as long as that screen is there.
  return controller->componentView();
}

HVBaseComponentView* openTourPortal(TourContext& t, const std::string& type, const std::string& style) {
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = type;
  element->model->style = style;
  element->model->title = "资讯";
  element->model->extParams = std::make_shared<HVExtParamsModel>();
  // Takes the same route as openTourList, but the content is chosen by a portal module id, with no
  // board id or sort order set.
  element->model->extParams->newsModuleId = std::string("4");
  auto controller = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(controller, false);
  return controller->componentView();
}

void waitForPictures(TourContext& t, double seconds) {
  // Rows ask for their pictures when laid out, a turn after their data arrives: quiet for a few turns in a row.
  int quiet = 0;
  t.pumpUntil(
      [&quiet] {
        const bool idle =
            HVOperationQueue::GlobalQueue().operationCount() == 0 && ui::ImageCache::shared().loadsInFlight() == 0;
        // One busy turn starts the count again: four idle turns followed by a busy one still need
        // five more idle ones.
        quiet = idle ? quiet + 1 : 0;
        return quiet >= 5;
      },
      seconds);
}

bool tapTopBarButton(ui::View* screen, const std::string& type) {
  for (auto* button : ui::testing::findViews<HVTopButton>(screen)) {
    const auto model = myModel(*button);
    // Buttons without a model or of another type are passed over; the first match gets the tap, on
    // the ui::Button inside it.
    if (!model || model->type != type) continue;
    ui::testing::tap(ui::testing::findView<ui::Button>(button));
    // The bar hands the tap on a turn later.
    ui::testing::pumpEvents();
    return true;
  }
  return false;
}

void snapshotAsMember(TourContext& t, const std::string& name, const std::function<void()>& show) {
  auto& session = HVUserData::sharedInstance();
  const auto token = session.currentUserValue("token");
  // A token of at most one character counts as no login, so a missing token and "0" both mean
  // visitor. The answer is taken before the login below, because afterwards the token could no
  // longer tell.
  const bool visitor = !token || token->size() <= 1;
  if (visitor) HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt);
  session.loadData();
  // The queue drains before show() runs, so the screen is not built while login work is still
  // under way.
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  show();
  t.advance(0.5);
  t.snapshot(name);
  // A session that was logged in beforehand is left as it was; only the login made here is undone.
  if (!visitor) return;
  if (const auto uid = session.currentUserValue("uid")) {
    const boost::json::value id(*uid);
    session.clearUserSetWithUid(&id);
  }
}

}  // namespace hv
