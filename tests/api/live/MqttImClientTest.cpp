#include "core/MqttImClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "LiveStack.h"
#include "support/SiteTest.h"

namespace {

using namespace std::chrono_literals;

// Takes its time over the broker's first answer, as a delegate handing work to a busy main thread may.
struct SlowListener : hv::ImClient::Delegate {
  void onConnected() override { answer(); }
  void onConnectError(int /*code*/) override { answer(); }
  void answer() {
    entered = true;
    std::this_thread::sleep_for(200ms);
    finished = true;
  }
  std::atomic<bool> entered = false;
  std::atomic<bool> finished = false;
};

class MqttImClientTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    stack_ = std::make_unique<forumsite::LiveStack>(site(), tempRoot() / "live");
  }
  void TearDown() override {
    stack_.reset();
    SiteTest::TearDown();
  }

  std::unique_ptr<forumsite::LiveStack> stack_;
};

TEST_F(MqttImClientTest, DisconnectingWhileTheClientsThreadIsInADelegateCallLetsThatCallFinish) {
  auto listener = std::make_shared<SlowListener>();
  {
    hv::MqttImClient client("127.0.0.1", stack_->brokerPort(), stack_->appKey());
    client.setDelegate(listener);
    client.connect("880099", "not-its-token");
    ASSERT_TRUE(pumpUntil([&] { return listener->entered.load(); }, 10s));
    client.disconnect();
    EXPECT_TRUE(listener->finished) << "the call was cut off half-way";
  }
  EXPECT_TRUE(listener->finished);
}

}  // namespace
