#include "messages/MessagesFixture.h"

#include "api/HVMsgDBHelper.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "messages/HVAlertMessageView.h"
#include "messages/HVHeartHelper.h"
#include "platform/SystemSound.h"
#include "platform/testing/Testing.h"
#include "support/SiteMember.h"

namespace hvtest {

namespace {

std::string describe(const hv::HVMessageManager::Payload& payload) {
  if (const auto* dic = std::get_if<boost::json::object>(&payload)) return " " + boost::json::serialize(*dic);
  if (const auto* total = std::get_if<int>(&payload)) return " " + std::to_string(*total);
  if (const auto* messages = std::get_if<std::vector<std::shared_ptr<hv::HVMsgModel>>>(&payload)) {
    return " [" + std::to_string(messages->size()) + "]";
  }
  return "";
}

}  // namespace

void MessagesTest::SetUp() {
  RoutedScreenTest::SetUp();
  hv::HVMessageManager::sharedInstance().resetForTesting();
  hv::HVHeartHelper::sharedInstance().resetForTesting();
  hv::HVAlertMessageView::sharedInstance().resetForTesting();
  hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
  ui::SystemSound::setRecorderForTesting([](const std::string&) {});
  logInDemoMember(site(), kMe);
  // The member has read the notices the site starts with: a heartbeat reports only what a test adds.
  site().db().run("UPDATE notices SET unread = 0");
  for (int state = 0; state <= 5; ++state) {
    hv::HVMessageManager::sharedInstance().addObserver(this, state, [this, state](const auto& payload) {
      states_.push_back(std::to_string(state) + describe(payload));
    });
  }
}

void MessagesTest::TearDown() {
  settle();
  hv::HVHeartHelper::sharedInstance().resetForTesting();
  hv::HVMessageManager::sharedInstance().resetForTesting();
  hv::HVAlertMessageView::sharedInstance().resetForTesting();
  ui::SystemSound::setRecorderForTesting({});
  RoutedScreenTest::TearDown();
}

std::vector<std::string> MessagesTest::takeStates() {
  auto taken = std::move(states_);
  states_.clear();
  return taken;
}

void MessagesTest::settle() {
  // A completion may queue the next load (a login handler's fetch, a delete's reload): a few rounds, as a
  // finished operation's completion may still be on its way to the main thread.
  for (int round = 0; round < 4; ++round) {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
  }
}

void MessagesTest::heartbeat() {
  hv::HVHeartHelper::sharedInstance().onRequestHeart();
  settle();
}

std::vector<std::map<std::string, std::string>> MessagesTest::rowsWith(std::int64_t partner) {
  // All rows: a history read far in the past would stop at 20.
  return hv::HVMsgDBHelper::sharedInstance()
      .getCacheMsgArrayWithUserId(std::to_string(kMe), std::to_string(partner), "0", false)
      .value_or(std::vector<std::map<std::string, std::string>>{});
}

bool MessagesTest::bannerShowing() const {
  auto* window = hv::HVAlertMessageView::sharedInstance().window();
  return window && window->isKeyWindow();
}

}  // namespace hvtest
