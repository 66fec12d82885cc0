/*
 * Fixture that drives the account screens in a 320 by 568 window against the local site. SetUp
 * registers the screens and then hands some route names to recordRoute, so tests can check which
 * page was asked for. The helpers search under the body of the top screen at the moment of the
 * call, so the same field index means another field once a screen is pushed. Tests call settle
 * between an action and its checks, because replies, completions and transitions need the event
 * loop and the test clock to move.
 */
#include "account/AccountScreenTest.h"

#include "SiteSwitches.h"
#include "account/AccountRegistration.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/testing/Testing.h"

namespace hvtest {

void AccountScreenTest::SetUp() {
  RoutedScreenTest::SetUp();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  window_->setFrame({0, 0, 320, 568});
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  hv::registerAccountScreens();
  recordRoute<hv::route::WebView>("HVWebViewController");
  recordRoute<hv::route::NoArgs>("HVRegistCompleteViewController");
  recordRoute<hv::route::NoArgs>("HVExotericTerraceViewController");
}

void AccountScreenTest::TearDown() {
  // The window closes while the alert sink still exists, and the base class, which SetUp ran
  // first, comes last.
  closeWindow();
  alerts_.reset();
  RoutedScreenTest::TearDown();
}

void AccountScreenTest::setSwitch(const std::string& section, const std::string& key,
                                  const boost::json::value& value) {
  // The value must be in the site's database before the settings load. A test changing several
  // switches can write the others with setSiteSwitch and let one setSwitch load them all.
  forumsite::setSiteSwitch(site().db(), section, key, value);
  loadSettings();
}

void AccountScreenTest::loadSettings() {
  auto& session = hv::HVUserData::sharedInstance();
  session.loadData();
  settle();
}

hv::HVBaseComponentView* AccountScreenTest::topBody() {
  auto* controller = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  return controller ? controller->componentView() : nullptr;
}

void AccountScreenTest::settle() {
  // Two rounds: a reply may push or pop a screen, whose own request then answers; each screen change animates.
  for (int round = 0; round < 2; ++round) {
    // The order follows the work: the requests finish, the events run their completions, and the
    // clock then carries the transitions just past their end.
    pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
    ui::testing::pumpEvents();
    ui::testing::advanceTime(ui::NavigationController::kTransitionDuration + 0.01);
  }
}

ui::TextField* AccountScreenTest::field(int index) {
  const auto fields = ui::testing::findViews<ui::TextField>(topBody());
  return index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)] : nullptr;
}

ui::Button* AccountScreenTest::button(const std::string& title) {
  for (auto* candidate : ui::testing::findViews<ui::Button>(topBody())) {
    if (candidate->currentTitle() == title) return candidate;
  }
  return nullptr;
}

void AccountScreenTest::type(int fieldIndex, const std::string& text) {
  ui::TextField* target = field(fieldIndex);
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_NE(target, nullptr);
  target->setText("");
  ASSERT_TRUE(ui::testing::typeText(target, text));
}

}  // namespace hvtest

namespace hvtest {

void AccountScreenTest::tapButton(const std::string& title) {
  ui::Button* target = button(title);
  if (!target) {
    ADD_FAILURE() << "no button " << title;
    return;
  }
  ui::testing::tap(target);
}

// The loop asks again after each answer, so an alert opened by answering another is answered too.
void AccountScreenTest::closeAlerts() {
  while (alerts_->openPanel()) alerts_->answer(0);
  ui::testing::pumpEvents();
}

}  // namespace hvtest
