// What protects the member across services: writes that must not happen twice are never
// retried, and an expired token logs the member out quietly, once.
#include "SiteAccounts.h"
#include "api/HVBaseModel.h"
#include "api/HVChangeUserAndPWService.h"
#include "api/HVConvertService.h"
#include "api/HVFocusService.h"
#include "api/HVInfoReplyCommentService.h"
#include "api/HVLoginService.h"
#include "api/HVMobileTestService.h"
#include "api/HVMsgService.h"
#include "api/HVRegistCompleteService.h"
#include "api/HVRegistService.h"
#include "api/HVReportService.h"
#include "api/HVServiceSupport.h"
#include "api/HVSignInService.h"
#include "core/HVUserData.h"
#include "support/DemoMembers.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class HVServiceSafetyTest : public hvtest::SiteTest {
 protected:
  // The time-out is set through a static call, so a short one left behind by a test would carry
  // over into the tests that run after it.
  void TearDown() override {
    hv::HVServiceSupport::setTimeOutForTesting(std::nullopt);
    SiteTest::TearDown();
  }
};

TEST_F(HVServiceSafetyTest, WritesThatMustNotRepeatAreSentOnce) {
  // One write and the number of requests the site should see for it when its answer comes too
  // late.
  struct Case {
    const char* urlKey;
    std::function<void()> call;
    std::size_t attempts;
  };
  // Ten of the rows expect a single request. The last, adding a focus, expects two: it shows that
  // the stall does set off a retry where one is allowed, so the ones above it mean something.
  const Case cases[] = {
      {"URL_SUFFIX_FORUM_USER_REGIST",
       [] { hv::HVRegistService().registAppWithUserName("n", "p", "", std::nullopt, std::nullopt); }, 1},
      {"URL_SUFFIX_GET_MOBILE_CODE", [] { hv::HVMobileTestService().getMobileCodeWithMobile("13800000000"); }, 1},
      {"URL_SUFFIX_ACTIVITY_INVITEEXCHANGE", [] { hv::HVConvertService().getConvertWithType("forum", {}, "1"); }, 1},
      {"URL_SUFFIX_SEND_MESSAGE", [] { hv::HVMsgService().sendMsg("{}"); }, 1},
      {"URL_SUFFIX_PLUG_SIGN", [] { hv::HVSignInService().stateRequest(); }, 1},
      {"URL_SUFFIX_REPORTUSERORTOPIC", [] { hv::HVReportService().getReportWithId("1", "r", "user"); }, 1},
      {"URL_SUFFIX_PLATFORM_SAVE",
       [] { hv::HVRegistCompleteService().PlatformInfoWithUserName("n", "p", "", "", "t", "o", "20", "register"); }, 1},
      {"URL_SUFFIX_COMMENT",
       [] { hv::HVInfoReplyCommentService().sendInfoReplyCommentWithID("1", "aid", "reply", {}, ""); }, 1},
      {"URL_SUFFIX_UPDATE_PASSWORD",
       [] { hv::HVChangeUserAndPWService().changePassWordWithOldPass("old", "new"); }, 1},
      {"URL_SUFFIX_LOGIN", [] { hvtest::logInAs(hvtest::kXiaoMing); }, 1},
      {"URL_SUFFIX_ADD_FOCUS", [] { hv::HVFocusService().requestWithUid("3", 1); }, 2},
  };
  // The client waits 0.3 seconds while the site delays each answer by 1.5, so the call gives up
  // before an answer can arrive.
  hv::HVServiceSupport::setTimeOutForTesting(0.3);
  for (const auto& c : cases) {
    site().inject(c.urlKey, {.delay = std::chrono::milliseconds(1500)});
    c.call();
    // The call gave up after its timeout, perhaps before a loaded site had logged the request; no retry can
    // follow its return.
    pumpUntil([&] { return site().requestsTo(c.urlKey).size() >= c.attempts; });
    // The wait above ends as soon as the count is reached, so the exact comparison is what catches
    // a request too many.
    EXPECT_EQ(site().requestsTo(c.urlKey).size(), c.attempts) << c.urlKey;
  }
}

// The site stalls past the client's time-out with the login in hand, then goes on and takes it.
TEST_F(HVServiceSafetyTest, ALoginTheSiteTakesAfterTheClientGaveUpOpensOneSession) {
  // Counts the member's open sessions as the site sees them, whatever the client believes.
  const auto sessions = [this] {
    return site().db().query("SELECT 1 FROM sessions WHERE uid = 2 AND expired = 0").size();
  };
  const auto before = sessions();
  hv::HVServiceSupport::setTimeOutForTesting(0.3);
  // Only one login is held, so the second login further down is answered normally.
  site().inject("URL_SUFFIX_LOGIN", {.held = true, .times = 1});
  EXPECT_FALSE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  site().releaseHeld();
  // The site finishes the released login in its own time, so the row is polled for before the
  // exact count is compared.
  ASSERT_TRUE(pumpUntil([&] { return sessions() > before; }));
  // The normal time-out returns here, so the second login is not cut short at 0.3 seconds.
  hv::HVServiceSupport::setTimeOutForTesting(std::nullopt);
  EXPECT_EQ(sessions(), before + 1);
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_LOGIN").size(), 1u);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1") << "no answer came: the client holds no session";

  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs) << "a login tapped again opens a session";
  EXPECT_EQ(sessions(), before + 2);
}

TEST_F(HVServiceSafetyTest, ExpiredTokenLogsOutQuietlyOnce) {
  int loginPages = 0;
  hv::HVBaseModel::setLoginPageOpener([&loginPages] { ++loginPages; });
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  // The sessions end on the site only. The client still holds its token and learns of the expiry
  // from the next reply.
  forumsite::SiteAccounts::expireSessionsOf(site().db(), 2);

  const auto refused = hv::HVSignInService().stateRequest();
  EXPECT_FALSE(refused->rs);
  EXPECT_EQ(refused->errorCode, "00100001");
  // The login page is opened from queued main-thread work, not inside the refused call, so the
  // queue has to be pumped before the count can change.
  ASSERT_TRUE(pumpUntil([&loginPages] { return loginPages > 0; }));
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
  hv::HVUserData::sharedInstance().reloadFromFile();  // the next start is logged out too
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");

  EXPECT_EQ(hv::HVFocusService().requestWithUid("3", 1)->rs, false);
  // Runs whatever the second refused call may have queued. Without this, a second login page could
  // still be waiting and the count of 1 would prove nothing.
  mainThread().runPending();
  EXPECT_EQ(loginPages, 1);
  EXPECT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);  // a fresh login works again
  EXPECT_TRUE(hv::HVFocusService().requestWithUid("3", 1)->rs);
}

}  // namespace
