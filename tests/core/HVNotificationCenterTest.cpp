/*
 * The tests register observers, post notifications and check when, where and in what order they
 * arrive. A ManualMainThread stands in for the main thread, so queued deliveries run only when a
 * test pumps it. The logout post is the exception: it calls its observers before it returns. An
 * observer is known by the address of its target, which is also what removal goes by.
 */
#include "core/HVNotificationCenter.h"

#include "core/ManualMainThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace hv {
namespace {

class HVNotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::setInstance(&mainThread_); }
  // Observers capture locals of a test body that has already ended, so the center is reset first.
  // The instance is cleared before the fixture destroys the thread object it points to.
  void TearDown() override {
    HVNotificationCenter::resetForTesting();
    MainThread::setInstance(nullptr);
  }

  ManualMainThread mainThread_;
};

TEST_F(HVNotificationCenterTest, PostFromAQueueThreadArrivesOnTheMainThreadLater) {
  std::vector<std::string> objects;
  std::thread::id deliveredOn;
  // Only the address matters; it names the observer.
  int target = 0;
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(&target, [&](const HVNotification& n) {
    objects.push_back(n.object.value_or("none"));
    deliveredOn = std::this_thread::get_id();
  });

  std::thread poster([] { HVNotificationCenter::postHVUserLoginNotification(); });
  poster.join();
  // The poster has been joined, so the post is complete. An empty list means that it queued the
  // delivery instead of running it on its own thread.
  EXPECT_TRUE(objects.empty());

  ASSERT_TRUE(mainThread_.pumpUntil([&] { return !objects.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(objects, std::vector<std::string>{"login"});
  // This thread does the pumping, so it counts as the main thread here.
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(HVNotificationCenterTest, LogoutReachesEveryObserverBeforeThePostReturns) {
  int first = 0, second = 0;
  int calls = 0;
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(&first, [&](const HVNotification& n) {
    // Login and logout reach the same observers; only the object, "login" or "loginout", tells
    // them apart.
    EXPECT_EQ(n.object, "loginout");
    ++calls;
  });
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(&second, [&](const HVNotification&) { ++calls; });
  HVNotificationCenter::postHVUserLoginOutNotification();
  EXPECT_EQ(calls, 2);
  // Nothing was queued, so both calls were made inside the post itself.
  EXPECT_EQ(mainThread_.pendingCount(), 0u);
}

TEST_F(HVNotificationCenterTest, PostsKeepTheirOrderAndCarryObjectAndUserInfo) {
  int target = 0;
  std::vector<HVNotification> seen;
  HVNotificationCenter::addObserverHVTopicDetailNotificationWithTaget(&target,
                                                                      [&](const HVNotification& n) { seen.push_back(n); });
  HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("JumpPage", {{"page", 3}});
  HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("showAll", {});
  mainThread_.runPending();
  // Stops here if a delivery is missing, as the lines below index the list.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "HVTopicDetailsNotification");
  EXPECT_EQ(seen[0].object, "JumpPage");
  EXPECT_EQ(seen[0].userInfo.at("page"), 3);
  EXPECT_EQ(seen[1].object, "showAll");
}

TEST_F(HVNotificationCenterTest, RemovalIsPerNameAndAppliesToPostsAlreadyQueued) {
  int target = 0;
  int atFriend = 0, qrCode = 0;
  HVNotificationCenter::addObserverHVAtFriendNotificationWithTaget(&target, [&](const HVNotification&) { ++atFriend; });
  HVNotificationCenter::addObserverHVQRCodeCallBackNotificationWithTaget(&target, [&](const HVNotification&) { ++qrCode; });
  HVNotificationCenter::postHVAtFriendNotificationWithUserInfo({{"name", "小明"}});
  // The post above is still waiting. Observers are looked up on delivery, so removing this one now
  // keeps the count at 0, while the same target's observer for the other name still gets its post.
  HVNotificationCenter::removeObserverHVAtFriendNotificationWithTaget(&target);
  HVNotificationCenter::postHVQRCodeCallBackNotificationWithObject(std::nullopt, {{"url", "x"}});
  mainThread_.runPending();
  EXPECT_EQ(atFriend, 0);
  EXPECT_EQ(qrCode, 1);

  // Without a name, the removal covers what the target still has registered.
  HVNotificationCenter::removeObserver(&target);
  HVNotificationCenter::postHVQRCodeCallBackNotificationWithObject(std::nullopt, {});
  mainThread_.runPending();
  EXPECT_EQ(qrCode, 1);
}

TEST_F(HVNotificationCenterTest, AnObserverMayRemoveItselfWhileBeingDelivered) {
  int target = 0;
  int calls = 0;
  // The handler removes its own registration while it runs, so delivery must not rely on that
  // entry staying in place. The second post then finds no observer, and the count stops at 1.
  HVNotificationCenter::addObserverHVSendTopicCallBackNotificationWithTaget(&target, [&](const HVNotification&) {
    ++calls;
    HVNotificationCenter::removeObserverHVSendTopicCallBackNotificationWithTaget(&target);
  });
  HVNotificationCenter::postHVSendTopicCallBackNotificationWithObject(std::nullopt, {{"errmsg", "OK"}});
  HVNotificationCenter::postHVSendTopicCallBackNotificationWithObject(std::nullopt, {{"errmsg", "OK"}});
  mainThread_.runPending();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hv
