/*
 * Puts a list component on screen inside a routed window and drives it until its loads are done.
 * SetUp registers the topic screens and records two route targets, open() builds the component's
 * model and pushes its container, and settle() moves the clock and pumps the global operation
 * queue. TSLADManager is shared by the whole process, so it is reset before and after each test.
 */
#include "topics/TopicsScreenTest.h"

#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "kit/TSLADManager.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topics/TopicsRegistration.h"

namespace hvtest {

void TopicsScreenTest::SetUp() {
  RoutedScreenTest::SetUp();
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  hv::TSLADManager::resetForTesting();
  // A fixed number makes random choices repeat from run to run.
  hv::TSLADManager::sharedInstance().setRandomSourceForTesting([] { return 1u; });
  hv::registerTopicsScreens();
  recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
  recordRoute<hv::route::WebView>("HVWebViewController");
}

void TopicsScreenTest::TearDown() {
  // The screens close while the alert sink still exists to take what they raise.
  closeWindow();
  alerts_.reset();
  hv::TSLADManager::resetForTesting();
  RoutedScreenTest::TearDown();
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
  // The local pointer ends here; the pushed controller lives on in nav_, and the returned view
  // with it until it is popped.
  return controller->componentView();
}

void TopicsScreenTest::settle(double seconds) {
  ui::testing::advanceTime(seconds);
  // A load that folded into the one in flight is sent when that one finishes: idle twice in a row.
  for (int quiet = 0, round = 0; quiet < 2 && round < 50; ++round) {
    pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.4);
    // Work that the clock step has just queued sets the count back to 0; the limit of 50 rounds
    // ends a wait that would never grow quiet.
    quiet = hv::HVOperationQueue::GlobalQueue().operationCount() == 0 ? quiet + 1 : 0;
  }
}

}  // namespace hvtest
