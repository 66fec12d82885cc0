/*
 * Starts a site and its live stack more than once on one folder and checks that the data, the
 * member's token and the broker survive. One test ends the first site by normal destruction, the
 * other by killing its process. Chat access is tested with a real client, whose answer comes from
 * another thread and is awaited within a time limit.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ForumSite.h"
#include "LiveProcess.h"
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
  // -1 means no answer yet, 0 means connected, and other values are the client's error code. It is
  // atomic because the callbacks and the waiting loop run on different threads.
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
  // Still -1 if the bound passed without an answer, which matches neither result the callers
  // expect.
  return watcher->result;
}

TEST(LiveStackRestartTest, ASiteStartedAgainOnItsFolderKeepsItsDataAndItsBrokerAnswers) {
  hvtest::TempDir folder;
  const std::string token = "a1b2c3d4e5f60718";
  std::int64_t liveId = 0;
  {
    forumsite::ForumSite site(folder.path());
    site.start();
    // Declared after the site it refers to, so it is destroyed first. Both are gone at the end of
    // this block, before the folder is opened again.
    forumsite::LiveStack live(site, folder.path() / "live");
    forumsite::NewTopic topic;
    topic.boardId = 1;
    topic.uid = 2;
    topic.userName = "小明";
    topic.title = "重启之前发的帖子";
    forumsite::SiteTopics::insertTopic(site.db(), topic, forumsite::SiteTopics::nowMs());
    liveId = site.db().query("SELECT live_id FROM live_users LIMIT 1").at(0).at("live_id").as_int64();
    // Puts a known token in the row, so later starts show whether they kept it or issued a new
    // one.
    site.db().run("UPDATE live_users SET im_token = ? WHERE live_id = ?", {token, liveId});
  }
  // The second pass starts on a folder that has already been through a restart, so leftovers of
  // the first one would show.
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

// A site killed without stopping, in a process of its own that says when its broker is up and then waits.
TEST(LiveStackRestartTest, ASiteKilledWithoutStoppingTakesItsBrokerAlongAndStartsAgainOnItsFolder) {
  hvtest::TempDir folder;
  // Fixed before the fork so that both sites use the same port; a broker left over from the killed
  // site would still hold it.
  const int port = forumsite::liveprocess::freePort();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    // The child must not return into the test runner, so an exception leads to _exit, which runs
    // no exit handlers or static destructors.
    try {
      forumsite::ForumSite site(folder.path());
      site.start();
      forumsite::LiveStack live(site, folder.path() / "live", port);
      (void)!::write(ready[1], "1", 1);
      // Keeps the site up until SIGKILL, so no destructor gets to stop the broker.
      for (;;) ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  ::close(ready[1]);
  pollfd up{ready[0], POLLIN, 0};
  char said = 0;
  // The parent has closed its own write end, so a child that dies early ends the wait at once:
  // read gives 0 and started is false. Otherwise the wait lasts at most 30 s.
  const bool started = ::poll(&up, 1, 30000) == 1 && ::read(ready[0], &said, 1) == 1;
  ::close(ready[0]);
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  // Checked only after the child is killed and reaped, so a failure here leaves no process behind.
  ASSERT_TRUE(started) << "the first site never said its broker was up";

  forumsite::ForumSite site(folder.path());
  site.start();
  std::unique_ptr<forumsite::LiveStack> live;
  ASSERT_NO_THROW(live = std::make_unique<forumsite::LiveStack>(site, folder.path() / "live", port));
  EXPECT_EQ(live->brokerPort(), port);
}

}  // namespace
