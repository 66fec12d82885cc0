#include "topics/TopicsScreenTest.h"

#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVScreenRegistry.h"
#include "kit/TSLADManager.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topics/TopicsRegistration.h"

namespace hvtest {

namespace {

template <class Args>
void fake(const std::string& name) {
  hv::HVScreenRegistry::shared().registerController<Args>(
      name, [name](const Args& args) { return std::make_shared<RecordedRoute>(name, std::any(args)); });
}

}  // namespace

void TopicsScreenTest::SetUp() {
  ScreenSiteTest::SetUp();
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  hv::TSLADManager::resetForTesting();
  hv::TSLADManager::sharedInstance().setRandomSourceForTesting([] { return 1u; });
  hv::HVAppGlobals::shared().resetForTesting();
  hv::HVScreenRegistry::shared().resetForTesting();
  window_ = std::make_unique<ui::Window>();
  tabBar_ = std::make_shared<ui::TabBarController>();
  tabBar_->setViewControllers({std::make_shared<ui::ViewController>()});
  nav_ = std::make_shared<ui::NavigationController>(tabBar_);
  nav_->setNavigationBarHidden(true, false);
  window_->setRootViewController(nav_);
  window_->makeKeyAndVisible();
  hv::HVAppGlobals::shared().setWindow(window_.get());
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
  hv::registerTopicsScreens();
  fake<hv::route::TopicContent>("HVTopicContentViewController");
  fake<hv::route::WebView>("HVWebViewController");
}

void TopicsScreenTest::TearDown() {
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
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

hv::HVBaseComponentView* TopicsScreenTest::open(const std::string& type, const std::string& style, double W,
                                                const std::function<void(hv::HVExtParamsModel&)>& params) {
  ui::Screen::main().setBoundsForTesting({0, 0, W, 568});
  window_->setFrame({0, 0, W, 568});
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = type;
  element->model->style = style;
  element->model->title = "列表";
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  if (params) params(*element->model->extParams);
  auto controller = std::make_shared<hv::HVPublicViewController>(element);
  nav_->pushViewController(controller, false);
  ui::testing::pumpEvents();
  return controller->componentView();
}

std::string TopicsScreenTest::topRouteName() {
  auto* recorded = dynamic_cast<RecordedRoute*>(nav_->topViewController());
  return recorded ? recorded->name : "";
}

void TopicsScreenTest::settle(double seconds) {
  ui::testing::advanceTime(seconds);
  // A load that folded into the one in flight is sent when that one finishes: idle twice in a row.
  for (int quiet = 0, round = 0; quiet < 2 && round < 50; ++round) {
    pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.4);
    quiet = hv::HVOperationQueue::GlobalQueue().operationCount() == 0 ? quiet + 1 : 0;
  }
}

}  // namespace hvtest
