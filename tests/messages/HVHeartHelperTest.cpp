/*
 * Drives the heartbeat helper through its choice of period, chat polling, closing and overlapping
 * requests. The period is read from the helper and the requests are counted on the test site, so a
 * case clears the site's record before the part it counts. The helper is one shared instance and
 * its period is also kept in the user defaults, which is why the table case sets up both again for
 * each row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SiteMessages.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserDefaults.h"
#include "framework/HVAppGlobals.h"
#include "messages/HVHeartHelper.h"
#include "messages/MessagesFixture.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using hv::HVHeartHelper;
using forumsite::SiteMessages;

class HVHeartHelperTest : public MessagesTest {
 protected:
  HVHeartHelper& heart() { return HVHeartHelper::sharedInstance(); }
  std::size_t heartbeats() { return site().requestsTo("URL_SUFFIX_NEWHEARTBEAT").size(); }
  std::optional<std::string> storedPeriod() {
    return hv::HVUserDefaults::standardUserDefaults().stringForKey(hv::HVUserDefaults::kHeartTimeInterval);
  }
};

TEST_F(HVHeartHelperTest, ThePeriodComesFromTheStoredValueThenFromTheReply) {
  struct Row {
    const char* name;
    std::optional<std::string> stored;
    std::optional<std::string> sitePeriod;  // nothing: the reply has no externInfo
    // The period in seconds right after the start, and once the first reply has been handled.
    double before, after;
    std::optional<std::string> storedAfter;
    std::size_t requests;  // a changed period restarts the timer, which asks again at once
  };
  // The site sends milliseconds and the timer runs in whole seconds: "90500" gives 90, and "500"
  // would give 0 but is raised to 1. The stored text stays as the site sent it. "0" and "soon"
  // change neither the timer nor the stored value.
  for (const Row& row : std::vector<Row>{
           {"nothing stored, the default", std::nullopt, "60000", 60, 60, std::nullopt, 1},
           {"a new period is stored and restarts", std::nullopt, "30000", 60, 30, "30000", 2},
           {"a stored period starts the next run", "45000", std::nullopt, 45, 45, "45000", 1},
           {"milliseconds are cut", std::nullopt, "90500", 60, 90, "90500", 2},
           {"under a second runs at one", std::nullopt, "500", 60, 1, "500", 2},
           {"zero is no period", "45000", "0", 45, 45, "45000", 1},
           {"hostile text is no period", std::nullopt, "soon", 60, 60, std::nullopt, 1},
       }) {
    SCOPED_TRACE(row.name);
    auto& defaults = hv::HVUserDefaults::standardUserDefaults();
    // The stored value has to be in place before the reset and the start, since the first period
    // already comes from it: "45000" gives 45.
    defaults.removeObjectForKey(hv::HVUserDefaults::kHeartTimeInterval);
    if (row.stored) defaults.setObject(boost::json::value(*row.stored), hv::HVUserDefaults::kHeartTimeInterval);
    if (row.sitePeriod) {
      SiteMessages::setHeartPeriods(site().db(), *row.sitePeriod, "5000");
    } else {
      SiteMessages::setHeartPeriods(site().db(), std::nullopt, std::nullopt);
    }
    heart().resetForTesting();
    site().clearRequests();
    hv::HVAppGlobals::shared().setGlobalQueue(nullptr);  // the first tick finds no queue: only the timer starts
    heart().startHeart();
    EXPECT_DOUBLE_EQ(heart().intervalSeconds(), row.before);
    // The queue is back before the timer first fires, so the first request counted is the one sent
    // after row.before seconds.
    hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
    ui::testing::advanceTime(row.before);
    // The first settle is for the reply that may change the period, the second for the heartbeat
    // that a restart then sends.
    settle();
    settle();
    EXPECT_DOUBLE_EQ(heart().intervalSeconds(), row.after);
    EXPECT_EQ(storedPeriod(), row.storedAfter);
    EXPECT_EQ(heartbeats(), row.requests);
  }
}

TEST_F(HVHeartHelperTest, ChatPollingLastsWhileAnyChatLivesThenTheNormalPeriodReturns) {
  SiteMessages::setHeartPeriods(site().db(), "60000", "5000");
  heart().startHeart();
  settle();
  auto& centre = hv::HVMessageManager::sharedInstance();
  int first = 0, second = 0;
  // A 1 enters a chat and a 0 takes it out; the address only tells the chats apart. The 5 seconds
  // last until the second one has left too.
  centre.resetHeartTime(1, &first);
  EXPECT_DOUBLE_EQ(heart().intervalSeconds(), 5);
  centre.resetHeartTime(1, &second);
  centre.resetHeartTime(0, &first);
  EXPECT_DOUBLE_EQ(heart().intervalSeconds(), 5) << "another chat still lives";
  settle();
  site().clearRequests();
  ui::testing::advanceTime(5);
  settle();
  EXPECT_EQ(heartbeats(), 1u);
  centre.resetHeartTime(0, &second);
  EXPECT_DOUBLE_EQ(heart().intervalSeconds(), 60);
  EXPECT_EQ(storedPeriod(), "60000") << "the normal period is stored, never the chat's";
}

TEST_F(HVHeartHelperTest, AfterAPushNoTimerRunsButSingleHeartbeatsStillGo) {
  heart().startHeart();
  heart().startTessalyHeart();
  settle();
  site().clearRequests();
  heart().closeHeart();
  EXPECT_TRUE(heart().isClosed());
  EXPECT_DOUBLE_EQ(heart().intervalSeconds(), 0);
  hv::HVMessageManager::sharedInstance().resetHeartTime(1, this);
  EXPECT_DOUBLE_EQ(heart().intervalSeconds(), 0) << "a chat does not restart it";
  heart().onRequestHeart();
  settle();
  EXPECT_EQ(heartbeats(), 1u);
  // Three ticks would fit in here at the default period of 60 seconds, so a count still at 1 shows
  // that no timer runs.
  ui::testing::advanceTime(180);
  settle();
  EXPECT_EQ(heartbeats(), 1u);
  EXPECT_EQ(site().requestsTo("/message/heart.do").size(), 1u) << "the platform heartbeat keeps its rhythm";
  // Pairs with the 1 above, so the shared centre does not go on counting this fixture as a living
  // chat.
  hv::HVMessageManager::sharedInstance().resetHeartTime(0, this);
}

TEST_F(HVHeartHelperTest, ATickWhileAHeartbeatIsOnItsWayIsDropped) {
  // The delay keeps the first heartbeat unanswered while the second is asked for; it applies once,
  // so the third call finds the way free.
  site().inject("URL_SUFFIX_NEWHEARTBEAT", {.delay = std::chrono::milliseconds(300), .times = 1});
  heart().onRequestHeart();
  heart().onRequestHeart();
  settle();
  EXPECT_EQ(heartbeats(), 1u);
  heart().onRequestHeart();
  settle();
  EXPECT_EQ(heartbeats(), 2u);
}

}  // namespace
}  // namespace hvtest
