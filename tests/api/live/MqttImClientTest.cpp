/*
 * Runs the chat client against a real broker started by the live stack. The first fixture checks
 * that disconnect waits for a delegate call already running on the client's thread. The second
 * uses a TLS broker, logs a member in to get a chat token, and then creates clients under
 * different chat settings to see which may connect. Settings and port are process-wide, so they
 * are changed before a client is made and put back afterwards.
 */
#include "core/MqttImClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "LiveStack.h"
#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVChatRoomService.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVResources.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

using namespace std::chrono_literals;

// Takes its time over the broker's first answer, as a delegate handing work to a busy main thread may.
struct SlowListener : hv::ImClient::Delegate {
  void onConnected() override { answer(); }
  void onConnectError(int /*code*/) override { answer(); }
  void answer() {
    // Set before the sleep and finished after it, which leaves a 200 ms window in which the test
    // knows the call is under way.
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
    // The stack was built on the site, so it goes before the base class takes the site down.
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
    // A wrong token will do: a refusal is a delegate call too, and the listener treats both
    // answers alike.
    client.connect("880099", "not-its-token");
    ASSERT_TRUE(pumpUntil([&] { return listener->entered.load(); }, 10s));
    client.disconnect();
    // If disconnect returned without waiting, the listener would still be asleep and finished
    // would be false.
    EXPECT_TRUE(listener->finished) << "the call was cut off half-way";
  }
  EXPECT_TRUE(listener->finished);
}

struct ConnectListener : hv::ImClient::Delegate {
  void onConnected() override { connected = true; }
  void onConnectError(int /*code*/) override { failed = true; }
  std::atomic<bool> connected = false;
  std::atomic<bool> failed = false;
};

class MqttImClientTlsTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    stack_ = std::make_unique<forumsite::LiveStack>(site(), tempRoot() / "live", 0, true);
    hvtest::logInDemoMember(site(), 2);
    hv::ZVLoginBindService::login();
    // The token request depends on the member login and the bind made just before it.
    const auto reply = hv::ZVChatRoomService().getCommniteToken();
    ASSERT_TRUE(reply && reply->rs);
    token_ = reply->token;
    // The built-in port is kept so that TearDown can put it back; the instance is shared with
    // other tests.
    builtInPort_ = hv::ZVAPI_Data::sharedInstance().chatPort();
    hv::ZVAPI_Data::sharedInstance().setChatPort(stack_->brokerPort());
  }
  void TearDown() override {
    hv::HVResources::setDirectoryForTesting(std::nullopt);
    hv::ZVAPI_Data::sharedInstance().setChatPort(builtInPort_);
    stack_.reset();
    SiteTest::TearDown();
  }
  // The build's settings with these chat entries, in a resource folder of their own.
  void useSettings(const std::string& tls, const std::string& caFile) {
    // Starts from the settings currently in force, so the override of the previous case must be
    // gone by now. Only the three chat entries are changed.
    auto settings = hv::HVResources::readJson("Builtin-Settings.json")->as_object();
    settings["liveChatTls"] = tls;
    settings["liveChatCaFile"] = caFile;
    settings["liveChatAppKey"] = stack_->appKey();
    // The counter keeps folders apart when tls repeats: the three cases use settings-11,
    // settings-02 and settings-13.
    const auto folder = tempRoot() / ("settings-" + tls + std::to_string(++folders_));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Builtin-Settings.json") << boost::json::serialize(settings);
    hv::HVResources::setDirectoryForTesting(folder);
  }

  std::unique_ptr<forumsite::LiveStack> stack_;
  std::string token_;
  int builtInPort_ = 0;
  int folders_ = 0;
};

TEST_F(MqttImClientTlsTest, WhereTheSettingsAskTheTokenGoesOnlyOverTlsToATrustedBroker) {
  const auto stranger = tempRoot() / "stranger.pem";
  // A valid certificate that has nothing to do with the broker's own, so trusting it must not let
  // the broker in.
  forumsite::LiveStack::makeCertificate(stranger, tempRoot() / "stranger-key.pem");
  struct Case {
    std::string tls, caFile;
    bool connects;
  };
  const Case cases[] = {
      {"1", stack_->certificateFile().string(), true},
      {"0", "", false},                // in the clear to a broker that speaks only TLS
      {"1", stranger.string(), false},  // a broker signed by an authority not trusted
  };
  for (const auto& c : cases) {
    useSettings(c.tls, c.caFile);
    // Created while the case's settings are in force. The directory is reset right after, before
    // connect, so the client has to have taken its settings by then.
    const auto client = hv::ZVLiveChatClient();
    hv::HVResources::setDirectoryForTesting(std::nullopt);
    auto listener = std::make_shared<ConnectListener>();
    client->setDelegate(listener);
    client->connect(hv::ZVLiveCredentials::userId(), token_);
    // Waits for either answer, so a refused connection ends the wait as quickly as an accepted one
    // and only silence runs into the limit.
    ASSERT_TRUE(pumpUntil([&] { return listener->connected || listener->failed; }, 10s)) << c.tls << " " << c.caFile;
    EXPECT_EQ(listener->connected.load(), c.connects) << c.tls << " " << c.caFile;
    client->disconnect();
  }
}

}  // namespace
