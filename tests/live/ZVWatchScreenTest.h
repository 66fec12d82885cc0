/*
 * Builds the surroundings that tests of the watch screen share and takes them down again in a
 * fixed order. Setup starts the live stack, connects the chat helper to its broker, logs the
 * member in and waits for the chat token. Tests then open a screen and wait on what the stack
 * observed, so a join counts only once the broker has seen it.
 */
#pragma once
// The watch screen against the local site, its broker and its ingest, with the member logged in and bound.
#include <functional>
#include <memory>
#include <string>

#include "LiveStack.h"
#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVOperationQueue.h"
#include "core/HVSecretStore.h"
#include "core/MqttImClient.h"
#include "live/ZVPlayViewController.h"
#include "platform/Application.h"
#include "platform/DelayedCall.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SiteMember.h"

namespace hvtest {

class ZVWatchScreenTest : public RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    // Layout checks depend on this size, such as a card centred at half of 667.
    ui::Screen::main().setBoundsForTesting({0, 0, 375, 667});
    stack_ = std::make_unique<forumsite::LiveStack>(site(), tempRoot() / "live");
    hv::ZVChatRoomHelper::install(
        std::make_shared<hv::MqttImClient>("127.0.0.1", stack_->brokerPort(), stack_->appKey()),
        [](double seconds, std::function<void()> call) { ui::DelayedCall::performAfterDelay(seconds, std::move(call)); });
    hvtest::logInDemoMember(site(), 2);
    hv::ZVLoginBindService::login();
    // The helper and the login both have to be in place first, as the token belongs to the member
    // logged in.
    hv::ZVChatRoomHelper::sharedInstance()->initChatRoom();
    pumpUntil([] { return hv::HVSecretStore::instance().load("im_token").has_value(); });
    ownId_ = hv::ZVLiveCredentials::userId();
  }
  void TearDown() override {
    // The screen goes before the helper and the stack it uses, and queued requests finish while
    // the site still runs.
    if (screen_) nav_->popToRootViewControllerAnimated(false);
    screen_.reset();
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    hv::ZVChatRoomHelper::install(nullptr, nullptr);
    stack_.reset();
    ui::Application::shared().setApplicationState(ui::Application::State::Active);
    RoutedScreenTest::TearDown();
  }
  hv::ZVPlayViewController* open(const std::string& videoId) {
    hv::ZVLiveVideoModel model;
    model.videoId = videoId;
    screen_ = std::make_shared<hv::ZVPlayViewController>(model);
    nav_->pushViewController(screen_, false);
    return screen_.get();
  }
  bool loaded() {
    // The model alone isn't enough: requests started after it arrived must be finished too.
    return pumpUntil([&] { return screen_->currentVideoModel() && hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
  }
  // Lines of that command the stack's own subscriber saw from that sender, in that room or any.
  std::size_t seen(const std::string& sender, const std::string& command, const std::string& room = "") {
    std::size_t count = 0;
    for (const auto& line : stack_->observed()) {
      const auto* kind = line.message.if_contains("command");
      // A line may lack a command, so the pointer is tested before it is read; an empty room
      // matches every room.
      if (line.senderId == sender && kind && *kind == command.c_str() && (room.empty() || line.roomId == room)) {
        ++count;
      }
    }
    return count;
  }
  bool joined() {
    // Holds from the first JOIN onwards, so a rejoin has to be checked with seen() and a count.
    return pumpUntil([&] { return seen(ownId_, "JOIN") > 0; });
  }
  boost::json::object command(const char* name) { return {{"command", name}, {"isRecord", "1"}, {"forumKey", "x"}}; }

  std::unique_ptr<forumsite::LiveStack> stack_;
  std::shared_ptr<hv::ZVPlayViewController> screen_;
  std::string ownId_;
};

}  // namespace hvtest
