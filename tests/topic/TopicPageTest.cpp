/*
 * Runs the real topic page inside a navigation controller and window against the local test site.
 * SetUp registers the real list and topic screens, plus recorders for the screens they lead to, so
 * a test can follow a tap by asking topPage or topRouteName what is now on top. openFromBoard and
 * openTopic are the two ways in, and both use settle to wait for background work before handing
 * the page over. Screen bounds, globals, registry and queues are shared by the whole process, so
 * TearDown has to put them back.
 */
#include "topic/TopicPageTest.h"

#include "SiteTopicPage.h"
#include "composer/HVSendTopicHelper.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVScreenRegistry.h"
#include "kit/TSLADManager.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topic/TopicRegistration.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsRegistration.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hvtest {

namespace {

template <class Args>
void record(const std::string& name) {
  // The arguments are copied into the recorded screen, so they can still be read after the
  // caller's own are gone.
  hv::HVScreenRegistry::shared().registerController<Args>(
      name, [name](const Args& args) { return std::make_shared<RecordedScreen>(name, std::any(args)); });
}

}  // namespace

void TopicPageTest::SetUp() {
  ScreenSiteTest::SetUp();
  hv::setConnectionProbeForTesting("127.0.0.1", site().port());  // replies check the network first
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  hv::TSLADManager::resetForTesting();
  // A constant in place of random numbers keeps what the manager draws equal from run to run.
  hv::TSLADManager::sharedInstance().setRandomSourceForTesting([] { return 1u; });
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  ui::Screen::main().setBoundsForTesting({0, 0, 375, 568});
  window_ = std::make_unique<ui::Window>();
  window_->setFrame({0, 0, 375, 568});
  tabBar_ = std::make_shared<ui::TabBarController>();
  tabBar_->setViewControllers({std::make_shared<ui::ViewController>()});
  nav_ = std::make_shared<ui::NavigationController>(tabBar_);
  nav_->setNavigationBarHidden(true, false);
  window_->setRootViewController(nav_);
  window_->makeKeyAndVisible();
  // The globals get a raw pointer while window_ keeps ownership, so TearDown resets them before it
  // frees the window.
  hv::HVAppGlobals::shared().setWindow(window_.get());
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
  hv::registerTopicsScreens();
  hv::registerTopicScreens();
  record<hv::route::WebView>("HVWebViewController");
  record<hv::route::ImagePreview>("HVImagePreviewViewController");
  record<hv::route::Publish>("NewPublishViewController");
  record<hv::route::ChatRoom>("HVMsgChatRoomViewController");
  record<hv::route::UserCent>("HVUserCentViewController");
}

void TopicPageTest::TearDown() {
  // Queued work may still need the page or the site, so both queues drain while these exist; the
  // pump further down then handles events that the work left behind.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  hv::HVSendTopicHelper::sendQueue().waitUntilAllOperationsAreFinished();
  hv::setConnectionProbeForTesting("", 0);
  ui::testing::pumpEvents();
  nav_->popToRootViewControllerAnimated(false);
  ui::testing::pumpEvents();
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  window_.reset();
  nav_.reset();
  tabBar_.reset();
  alerts_.reset();
  hv::TSLADManager::resetForTesting();
  ui::Screen::main().resetForTesting();
  ScreenSiteTest::TearDown();
}

void TopicPageTest::setWidth(double W) {
  ui::Screen::main().setBoundsForTesting({0, 0, W, 568});
  window_->setFrame({0, 0, W, 568});
}

// Opens the menu itself, then taps the entry showing the localized text of the key. On false
// nothing was tapped: the entry was not found or the menu stayed hidden.
bool TopicPageTest::chooseMenu(hv::HVTopicContentViewController& page, const std::string& key) {
  page.topNavBarButtonClick("more");
  auto* row = ui::testing::findViewWithText(page.menu(), hv::HVLocalizedString(key));
  if (!row || page.menu()->isHidden()) return false;
  ui::testing::tap(row);
  ui::testing::pumpEvents();
  return true;
}

hv::HVTopicContentViewController* TopicPageTest::topPage() {
  return dynamic_cast<hv::HVTopicContentViewController*>(nav_->topViewController());
}

// Gives an empty string when the top screen is not a recorder, as when the topic page itself is on
// top.
std::string TopicPageTest::topRouteName() {
  auto* recorded = dynamic_cast<RecordedScreen*>(nav_->topViewController());
  return recorded ? recorded->name : "";
}

void TopicPageTest::settle(double seconds) {
  ui::testing::advanceTime(seconds);
  // Pictures load apart from the queues, and a row's height waits for its picture.
  const auto idle = [] {
    return hv::HVOperationQueue::GlobalQueue().operationCount() == 0 &&
           hv::HVSendTopicHelper::sendQueue().operationCount() == 0 && ui::ImageCache::shared().loadsInFlight() == 0;
  };
  // One idle moment is not enough, since advancing the clock can start new work. Rounds ending
  // idle, busy, idle, idle count 1, 0, 1, 2 and stop after the fourth. After 50 rounds it returns
  // without reporting a failure, even if work remains.
  for (int quiet = 0, round = 0; quiet < 2 && round < 50; ++round) {
    pumpUntil(idle);
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.4);
    quiet = idle() ? quiet + 1 : 0;
  }
}

// The width is set first so that the list and the page are both laid out for it. Returns null if
// the board shows no topic list, the title is not among the loaded rows, or selecting the row does
// not bring up a topic page.
hv::HVTopicContentViewController* TopicPageTest::openFromBoard(const std::string& title, const std::string& boardId,
                                                               double W) {
  setWidth(W);
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "topiclistSimple";
  element->model->style = "card";
  element->model->title = "茶馆";
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->forumId = boardId;
  element->model->extParams->orderby = "all";
  auto board = std::make_shared<hv::HVPublicViewController>(element);
  nav_->pushViewController(board, false);
  ui::testing::pumpEvents();
  settle();
  auto* list = dynamic_cast<hv::HVTopicListComponentView*>(board->componentView());
  if (!list) return nullptr;
  for (std::size_t i = 0; i < list->rows().size(); ++i) {
    // Rows can hold other kinds of items; those are passed over, but i still counts them, so it
    // matches the table's row number.
    const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&list->rows()[i]);
    if (!topic || !*topic || (*topic)->title != title) continue;
    list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, static_cast<int>(i)});
    ui::testing::pumpEvents();
    auto* page = topPage();
    if (!page) return nullptr;
    settle();
    return page;
  }
  return nullptr;
}

// Skips the list and goes through the navigation helper with no board id. The pointer is null if
// no topic page came up, and the navigation stack, not the caller, owns the page.
hv::HVTopicContentViewController* TopicPageTest::openTopic(std::int64_t topicId, double W) {
  setWidth(W);
  hv::HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      std::nullopt, std::to_string(topicId), std::nullopt, false, nullptr, nullptr);
  ui::testing::pumpEvents();
  auto* page = topPage();
  if (page) settle();
  return page;
}

}  // namespace hvtest
