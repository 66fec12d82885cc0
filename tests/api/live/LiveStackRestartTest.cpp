#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ForumSite.h"
#include "LiveStack.h"
#include "SiteTopicPage.h"
#include "SiteTopics.h"
#include "core/MqttImClient.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

struct ConnectWatcher : hv::ImClient::Delegate {
  void onConnected() override { result = 0; }
  void onConnectError(int code) override { result = code; }
  std::atomic<int> result = -1;
};

// Whether the member's chat account takes the token, answered within a bound.
int connectAs(const forumsite::LiveStack& live, const std::string& user, const std::string& token) {
  auto watcher = std::make_shared<ConnectWatcher>();
  hv::MqttImClient client("127.0.0.1", live.brokerPort(), live.appKey());
  client.setDelegate(watcher);
  client.connect(user, token);
  const auto bound = std::chrono::steady_clock::now() + 10s;
  while (watcher->result < 0 && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(10ms);
  client.disconnect();
  return watcher->result;
}

TEST(LiveStackRestartTest, ASiteStartedAgainOnItsFolderKeepsItsDataAndItsBrokerAnswers) {
  hvtest::TempDir folder;
  const std::string token = "a1b2c3d4e5f60718";
  std::int64_t liveId = 0;
  {
    forumsite::ForumSite site(folder.path());
    site.start();
    forumsite::LiveStack live(site, folder.path() / "live");
    forumsite::NewTopic topic;
    topic.boardId = 1;
    topic.uid = 2;
    topic.userName = "小明";
    topic.title = "重启之前发的帖子";
    forumsite::SiteTopics::insertTopic(site.db(), topic, forumsite::SiteTopics::nowMs());
    liveId = site.db().query("SELECT live_id FROM live_users LIMIT 1").at(0).at("live_id").as_int64();
    site.db().run("UPDATE live_users SET im_token = ? WHERE live_id = ?", {token, liveId});
  }
  for (int start = 0; start < 2; ++start) {
    forumsite::ForumSite site(folder.path());
    site.start();
    std::unique_ptr<forumsite::LiveStack> live;
    ASSERT_NO_THROW(live = std::make_unique<forumsite::LiveStack>(site, folder.path() / "live")) << start;
    EXPECT_NE(forumsite::SiteTopicPage::topicIdOf(site, "重启之前发的帖子"), 0) << start;
    EXPECT_EQ(connectAs(*live, std::to_string(liveId), token), 0) << "the token the member holds, start " << start;
    EXPECT_EQ(connectAs(*live, std::to_string(liveId), "not-the-token"), hv::ImClient::kConnectTokenRefused);
    EXPECT_NO_THROW(live->mute(liveId, true));
  }
}

}  // namespace
