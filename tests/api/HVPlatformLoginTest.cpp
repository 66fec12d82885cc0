// WeChat and QQ login: the code exchange at the WeChat endpoint, the binding lookup, and
// registering or binding a forum account for the identity.
#include <gtest/gtest.h>

#include "api/HVExotericTerraceService.h"
#include "api/HVPlatformLoginHelp.h"
#include "api/HVRegistCompleteService.h"
#include "api/HVWeChatService.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVResources.h"
#include "core/HVUserData.h"
#include "support/DemoMembers.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

namespace {

// Takes a platform identity from the one-time code to a logged-in forum member. The code is
// exchanged for an open id and a token, a lookup tells whether an account is bound to them, and if
// not, one is registered or bound. The first tests call the services directly in that order. The
// last ones go through the shared login helper, which runs the exchange and the lookup in the
// background and reports through events, so they have to pump the main thread to see a result.
class HVPlatformLoginTest : public hvtest::SiteTest {
 protected:
  struct Identity {
    std::string openId, token;
  };
  // A field missing from the reply becomes an empty string, so a refused code shows up as an empty
  // token and not as a crash.
  Identity weChatIdentity(const std::string& code) {
    const auto reply = hv::HVWeChatService().requestWeChartServiceWithCode(code);
    return {hv::textIfPresent(hv::hv_getObjectForKey(reply, "openid")).value_or(""),
            hv::textIfPresent(hv::hv_getObjectForKey(reply, "access_token")).value_or("")};
  }
};

TEST_F(HVPlatformLoginTest, CodeExchangeCarriesNoForumCredentials) {
  // Logging in first matters: only then are there member credentials that could slip into the
  // request to WeChat.
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  const auto identity = weChatIdentity("auth-code-1");
  EXPECT_FALSE(identity.openId.empty());
  EXPECT_FALSE(identity.token.empty());
  const auto sent = site().requestsTo("/sns/oauth2/access_token").at(0).fields;
  for (const char* key : {"accessToken", "accessSecret", "forumKey", "apphash", "sdkVersion"}) {
    EXPECT_EQ(sent.count(key), 0u) << key;
  }
  EXPECT_EQ(hvtest::sentField(sent, "grant_type"), "authorization_code");
  const auto setting = hv::HVResources::readJson("WeChat-Setting.json");
  // The secret is compared with the settings resource itself, so the test keeps working when that
  // value changes.
  EXPECT_EQ(hvtest::sentField(sent, "secret"), hv::textIfPresent(hv::hv_getObjectForKey(*setting, "fr_wechat_secret")));
  // A code works once.
  EXPECT_TRUE(weChatIdentity("auth-code-1").token.empty());
}

TEST_F(HVPlatformLoginTest, NewWeChatIdentityRegistersThenLogsInDirectly) {
  const auto identity = weChatIdentity("first-visit");
  hv::HVExotericTerraceService lookup;
  const auto unbound = lookup.getExotericTerraceFromQQWithOpenID(identity.openId, identity.token, "30");
  ASSERT_TRUE(unbound->rs) << unbound->errorInfo.value_or("");
  // A registerNum of 1 means that no account is bound yet. The reply then hands back the open id
  // for the registration to use, and has no login token.
  EXPECT_EQ(hv::integerOf(&*unbound->registerNum), 1);
  EXPECT_EQ(hv::textIfPresent(&*unbound->openId), identity.openId);
  EXPECT_FALSE(unbound->token);

  // The password holds an ampersand, which would split a form field if it were sent raw. The
  // password login at the end of the test shows that it arrived whole.
  const auto created = hv::HVRegistCompleteService().PlatformInfoWithUserName(
      "微信用户", "wx&pass", "wx@demo", "2", identity.token, identity.openId, "30", "register");
  ASSERT_TRUE(created->rs) << created->errorInfo.value_or("");
  // Registering also logs the new member in; no separate login is made here.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("userName"), "微信用户");
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), created->uId);

  const auto bound = lookup.getExotericTerraceFromQQWithOpenID(identity.openId, identity.token, "30");
  ASSERT_TRUE(bound->rs);
  // The same identity now gives registerNum 0, and the fields change places: uid and token are
  // present and the open id is absent.
  EXPECT_EQ(hv::integerOf(&*bound->registerNum), 0);
  EXPECT_EQ(bound->uId, created->uId);
  EXPECT_TRUE(bound->token);
  EXPECT_FALSE(bound->openId);
  EXPECT_TRUE(hvtest::logInAs("微信用户", "wx&pass")->rs);
}

TEST_F(HVPlatformLoginTest, BindingNeedsTheAccountPassword) {
  const auto identity = weChatIdentity("bind-me");
  hv::HVRegistCompleteService service;
  // The wrong password is tried first and the same identity is used again below, so a refused
  // attempt must leave it free to bind.
  EXPECT_FALSE(
      service.PlatformInfoWithUserName(hvtest::kXiaoHong, "bad", "", "", identity.token, identity.openId, "30", "bind")
          ->rs);
  // An empty e-mail is still sent as an empty field; one that was left out would read as
  // "<absent>".
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_PLATFORM_SAVE", "email"), "");
  const auto bound = service.PlatformInfoWithUserName(hvtest::kXiaoHong, hvtest::kDemoPassword, "", "",
                                                      identity.token, identity.openId, "30", "bind");
  ASSERT_TRUE(bound->rs);
  EXPECT_EQ(bound->uId, "3");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_PLATFORM_SAVE", "act"), "bind");
}

TEST_F(HVPlatformLoginTest, ForgedWeChatTokenIsRefused) {
  const auto lookup = hv::HVExotericTerraceService().getExotericTerraceFromQQWithOpenID("oWxSomeone", "forged", "30");
  EXPECT_FALSE(lookup->rs);
  // A refused lookup leaves registerNum unset, so a caller has to check rs before it dereferences
  // the number.
  EXPECT_FALSE(lookup->registerNum);
}

// The register value, as text or number, decides which fields are taken. With "1" the uid 5 is
// ignored and the open id kept; with 0 it is the other way round. A body that is no object gives
// no registerNum, and a reply that is no object counts as failed.
TEST_F(HVPlatformLoginTest, LookupParseKeepsOnlyTheFieldsOfItsCase) {
  const auto parse = [](std::string_view text) { return hv::HVExotericTerraceService::dealWithDic(*hv::parseJson(text)); };
  const auto pending = parse(R"({"rs":1,"body":{"register":"1","openId":"o","oauthToken":"t","uid":5}})");
  EXPECT_EQ(pending->uId, "");
  EXPECT_TRUE(pending->openId);
  const auto known = parse(R"({"rs":1,"body":{"register":0,"uid":5,"token":"t","openId":"o"}})");
  EXPECT_EQ(known->uId, "5");
  EXPECT_FALSE(known->openId);
  EXPECT_FALSE(parse(R"({"rs":1,"body":"x"})")->registerNum);
  EXPECT_FALSE(parse(R"([1])")->rs);
}

TEST_F(HVPlatformLoginTest, WeChatCodeFromTheAppEndsInALoginOnceBound) {
  std::vector<bool> loading;
  std::shared_ptr<hv::HVExotericTerraceModel> result;
  auto& helper = hv::HVPlatformLoginHelp::sharedInstance();
  // The events belong to this owner, and the same one is passed again at the end to clear them.
  const hv::HVOwner owner;
  helper.setEvents(owner,
                   {[&loading](bool shown) { loading.push_back(shown); },
                    [&result](std::shared_ptr<hv::HVExotericTerraceModel> model) { result = std::move(model); },
                    {}});
  const auto run = [&](const std::string& code) {
    // The old result has to go first, or pumpUntil would stop at once on the answer of the run
    // before.
    result.reset();
    helper.getWeChatOpenIDWithCode(code);
    return pumpUntil([&result] { return result != nullptr; });
  };

  ASSERT_TRUE(run("wang.1"));
  EXPECT_EQ(hv::integerOf(&*result->registerNum), 1);
  EXPECT_EQ(loading, (std::vector<bool>{true, false}));
  ASSERT_TRUE(hv::HVRegistCompleteService()
                  .PlatformInfoWithUserName("老王", "pw", "", "1", hv::textOf(&*result->oauthToken),
                                            hv::textOf(&*result->openId), "30", "register")
                  ->rs);
  // Registering logged the member in. The test logs out and pumps until the uid reads "-1", so the
  // name found after the next run can come only from that run.
  hv::HVUserData::sharedInstance().clearUserSetWithUid(nullptr);
  pumpUntil([] { return hv::HVUserData::sharedInstance().currentUid() == "-1"; });

  ASSERT_TRUE(run("wang.2"));  // the same person with a fresh code
  EXPECT_EQ(hv::integerOf(&*result->registerNum), 0);
  // For a bound identity the helper completes the login itself; the test makes no further call.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("userName"), "老王");
  ASSERT_TRUE(run("wang.2"));  // a used code
  EXPECT_FALSE(result->rs);
  EXPECT_EQ(result->errorInfo, "微信登录失败");
  // The helper is a shared instance that outlives the test, while the callbacks hold references to
  // local variables, so they are taken out before those go.
  helper.setEvents(owner, {});
}

// A login screen that records what the helper tells it; deleting it leaves its events dangling.
struct LoginScreen {
  // Ties the registration to the screen's lifetime: once the owner is destroyed, the helper must
  // not call the events set under it.
  hv::HVOwner owner;
  std::vector<bool> loading;
  std::shared_ptr<hv::HVExotericTerraceModel> result;
  LoginScreen() {
    // The callbacks capture this, so a screen has to stay at its address once built and must not
    // be copied or moved.
    hv::HVPlatformLoginHelp::sharedInstance().setEvents(
        owner, {[this](bool shown) { loading.push_back(shown); },
                [this](std::shared_ptr<hv::HVExotericTerraceModel> model) { result = std::move(model); },
                {}});
  }
};

// The screen is deleted after loading was shown but before the result is delivered. A second
// screen then logs in normally, which shows that the abandoned run neither blocks the helper nor
// reports to the newcomer.
TEST_F(HVPlatformLoginTest, WeChatLoginEndingAfterItsScreenIsGoneCallsNothing) {
  auto screen = std::make_unique<LoginScreen>();
  hv::HVPlatformLoginHelp::sharedInstance().getWeChatOpenIDWithCode("li.1");
  EXPECT_EQ(screen->loading, std::vector<bool>{true});
  screen.reset();
  // The exchange still runs and its completion is delivered, to nobody.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  // The lookup request proves that the work went on past the code exchange without a screen.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_PLATFORM_INFO").size(), 1u);
  // Exactly one completion was waiting for the main thread, and running it must not touch the
  // deleted screen.
  EXPECT_EQ(mainThread().runPending(), 1u);

  LoginScreen next;
  hv::HVPlatformLoginHelp::sharedInstance().getWeChatOpenIDWithCode("li.2");
  ASSERT_TRUE(pumpUntil([&next] { return next.result != nullptr; }));
  EXPECT_EQ(next.loading, (std::vector<bool>{true, false}));
}

}  // namespace
