// The session store's settings refresh through the settings service and the local site.
#include "api/HVUserSettingSource.h"

#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

constexpr const char* kSourceKey = "URL_SUFFIX_GET_SETTING";

class HVUserSettingSourceTest : public hvtest::SiteTest {
 protected:
  static HVUserData& store() { return HVUserData::sharedInstance(); }
};

TEST_F(HVUserSettingSourceTest, ALoginRefreshesTheSettingsAndNotifies) {
  bool settingsAtLogin = false;
  // The flag says only that the login notification arrived; whether settings exist is asked
  // separately in the wait below.
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
      this, [&](const HVNotification&) { settingsAtLogin = true; });
  EXPECT_FALSE(store().userSettings().plugcheckQQ());

  store().setUserName("小明", "pw", "7", std::nullopt, "tok", "sec");
  ASSERT_TRUE(pumpUntil([&] { return settingsAtLogin && store().userSettings().hasSettings(); }));
  EXPECT_EQ(site().requestsTo(kSourceKey).size(), 1u);
  EXPECT_TRUE(store().userSettings().plugcheckQQ());
  EXPECT_TRUE(store().userSettings().allowRegister());
  EXPECT_TRUE(store().data().at("7").as_object().contains("userSetting"));
}

TEST_F(HVUserSettingSourceTest, AFailedOrEmptyRefreshKeepsTheSettingsItHad) {
  store().loadData();
  // A good load comes first, so that the refused ones have settings to lose.
  ASSERT_TRUE(pumpUntil([&] { return store().userSettings().hasSettings(); }));
  for (const char* reply : {R"({"rs":0,"head":{"errInfo":"关闭"}})", R"({"rs":1})", "not json"}) {
    forumsite::Injection refused;
    refused.body = reply;
    // Limited to one use, so each reply serves one refresh and needs no clearing before the next.
    refused.times = 1;
    site().inject(kSourceKey, refused);
    // Counted before the refresh, so the wait below ends on a new request and not on an earlier
    // one.
    const auto asked = site().requestsTo(kSourceKey).size();
    store().loadData();
    ASSERT_TRUE(pumpUntil([&] { return site().requestsTo(kSourceKey).size() > asked; }));
    // A recorded request does not mean its reply was handled. The queue is drained first and then
    // the work it left for the main thread; without both steps the check could pass simply because
    // nothing had been applied yet.
    HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    mainThread().runPending();
    EXPECT_TRUE(store().userSettings().plugcheckQQ()) << reply;
  }
}

}  // namespace
}  // namespace hv
