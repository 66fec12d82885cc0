// Login, registration, account switch, logout, profile and password changes against the
// local site, with the session store as the screens see it.
#include "SiteAccounts.h"
#include "SiteSwitches.h"
#include "api/HVChangeUserAndPWService.h"
#include "api/HVLoginService.h"
#include "api/HVMobileTestService.h"
#include "api/HVRegistService.h"
#include "api/HVUserCentService.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "support/DemoMembers.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

using hvtest::kDemoPassword;
using hvtest::kXiaoHong;
using hvtest::kXiaoMing;

// Drives the services against the local site and reads the outcome from two places: the shared
// HVUserData session and the fields or rows the site recorded. Services are mostly built per call,
// so what carries over from one call to the next is the session and the site's database.
class HVAccountServicesTest : public hvtest::SiteTest {
 protected:
  static std::string current(std::string_view key) {
    return hv::HVUserData::sharedInstance().currentUserValue(key).value_or("<none>");
  }
  // Registers an account whose phone number passed the SMS check.
  void registerWithMobile(const std::string& name, const std::string& mobile) {
    // The order matters: the site must send a code before it can be checked, and the check must
    // pass before the number may be registered. An ASSERT here leaves just this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    hv::HVMobileTestService phone;
    ASSERT_TRUE(phone.getMobileCodeWithMobile(mobile)->rs);
    const auto code = hvtest::smsCodeSentTo(site(), mobile);
    ASSERT_TRUE(phone.goMobileTsetWithMobile(mobile, code)->rs);
    // The password is derived from the name, "pw-" plus name, which lets the switch test log in
    // again and recognise the stored password.
    ASSERT_TRUE(hv::HVRegistService().registAppWithUserName(name, "pw-" + name, "", mobile, code)->rs);
  }
};

TEST_F(HVAccountServicesTest, LoginStoresTheSessionOfThatMember) {
  const auto model = hvtest::logInAs(kXiaoMing);
  ASSERT_TRUE(model->rs) << model->errorInfo.value_or("");
  EXPECT_EQ(model->uid, "2");
  EXPECT_EQ(model->isValidation, "0");
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "2");
  EXPECT_EQ(current("userName"), kXiaoMing);
  EXPECT_EQ(current("token"), hv::textIfPresent(&*model->token).value_or("?"));
  // The name went escaped once by the client and once by the form.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "username"), hv::stringByURLEncodingStringParameter(kXiaoMing));
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "type"), "login");
}

TEST_F(HVAccountServicesTest, RefusedLoginWritesNoSession) {
  const auto model = hvtest::logInAs(kXiaoMing, "wrong");
  EXPECT_FALSE(model->rs);
  EXPECT_EQ(model->errorInfo, "用户名或密码错误");
  EXPECT_EQ(model->isValidation, "0");
  // "-1" is what currentUid() gives while nobody is logged in.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");

  // isValidation comes out as text: the number 1 in the reply reads as "1", and the next reply,
  // which lacks the key, reads as "(null)". Neither refusal may start a session.
  site().inject("URL_SUFFIX_LOGIN", {.body = R"({"rs":0,"isValidation":1,"head":{"errInfo":"请先验证手机"}})"});
  EXPECT_EQ(hvtest::logInAs(kXiaoMing)->isValidation, "1");
  site().inject("URL_SUFFIX_LOGIN", {.body = R"({"rs":0})"});
  EXPECT_EQ(hvtest::logInAs(kXiaoMing)->isValidation, "(null)");
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
}

TEST_F(HVAccountServicesTest, TypedTextsReachTheSiteIntact) {
  // Grown in place: GCC 12 at -O3 takes a moved long string for an overflow of its small buffer.
  std::string longName(300, 'n');
  // 300 ASCII letters and one character of three UTF-8 bytes make 303 bytes, so a cut by length or
  // inside a character would change the name.
  longName += "长";
  // The names cover quotes that matter to SQL and JSON, the separators and the percent and plus
  // signs of form encoding, emoji of four UTF-8 bytes each, and sheer length.
  const std::string names[] = {"引号\"和'单引号", "a&b=c%d+e", "表情😀👍", longName};
  std::string password = "p@ss w&rd%'\";--😀";
  password.append(500, 'x');
  for (const auto& name : names) {
    const auto registered = hv::HVRegistService().registAppWithUserName(name, password, "a+b@c.d", std::nullopt,
                                                                          std::nullopt);
    ASSERT_TRUE(registered->rs) << registered->errorInfo.value_or("");
    EXPECT_EQ(current("userName"), name);
    EXPECT_TRUE(hvtest::logInAs(name, password)->rs) << name;
    // One more "x" after the 500 must be refused; if the tail of a long password were dropped on
    // the way, both would be accepted.
    EXPECT_FALSE(hvtest::logInAs(name, password + "x")->rs) << name;
  }
  // The recorded value still carries the client's own escape: "p@ss " becomes "p%40ss%20", which
  // is nine characters.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "password").substr(0, 9), "p%40ss%20");
}

TEST_F(HVAccountServicesTest, RegistrationCreatesAnAccountOnce) {
  const auto first = hv::HVRegistService().registAppWithUserName("新会员", "secret1", "new@demo", std::nullopt,
                                                                 std::nullopt);
  ASSERT_TRUE(first->rs);
  EXPECT_EQ(current("uid"), first->uid);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_FORUM_USER_REGIST", "fastRegister"), "<absent>");
  // The same name with another password is refused, and the session of the first registration
  // stays in place.
  const auto again = hv::HVRegistService().registAppWithUserName("新会员", "other", "", std::nullopt, std::nullopt);
  EXPECT_FALSE(again->rs);
  EXPECT_EQ(again->errorInfo, "用户名已存在");
  EXPECT_EQ(current("uid"), first->uid);
}

TEST_F(HVAccountServicesTest, FastRegistrationTakesTheNameTheServerGives) {
  // An empty name asks for fast registration: fastRegister is sent as "1" together with a device
  // field, whereas the test above, which gives a name, sends no fastRegister at all.
  const auto model = hv::HVRegistService().registAppWithUserName("", "", "", std::nullopt, std::nullopt);
  ASSERT_TRUE(model->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_FORUM_USER_REGIST", "fastRegister"), "1");
  EXPECT_NE(hvtest::lastSentField(site(), "URL_SUFFIX_FORUM_USER_REGIST", "device"), "<absent>");
  EXPECT_EQ(current("userName"), hv::textIfPresent(&*model->userName).value_or("?"));
  EXPECT_TRUE(current("userName").starts_with("游客"));

  // This successful reply has no userName, so the session falls back to "游客" while still taking
  // uid 99 from the reply.
  site().inject("URL_SUFFIX_FORUM_USER_REGIST", {.body = R"({"rs":1,"uid":99,"token":"t","secret":"s"})"});
  hv::HVRegistService().registAppWithUserName("", "", "", std::nullopt, std::nullopt);
  EXPECT_EQ(current("userName"), "游客");
  EXPECT_EQ(current("uid"), "99");
}

TEST_F(HVAccountServicesTest, PhoneCodesMustMatch) {
  hv::HVMobileTestService phone;
  EXPECT_FALSE(phone.getMobileCodeWithMobile("123")->rs);
  ASSERT_TRUE(phone.getMobileCodeWithMobile("13800000000")->rs);
  EXPECT_FALSE(phone.goMobileTsetWithMobile("13800000000", "000000x")->rs);
  // The right code still passes after the wrong attempt above, so one mismatch does not use it up.
  EXPECT_TRUE(phone.goMobileTsetWithMobile("13800000000", hvtest::smsCodeSentTo(site(), "13800000000"))->rs);
  // No code was requested or checked for this second number, so the registration is refused.
  const auto withoutCheck = hv::HVRegistService().registAppWithUserName("电话", "pw", "", "13900000000", "123456");
  EXPECT_FALSE(withoutCheck->rs);
}

// Two accounts count as the same person here because they were registered with the same phone
// number. The switch needs no password and replaces uid, name and stored password together.
TEST_F(HVAccountServicesTest, SwitchMovesTheSessionToAnAccountOfTheSamePerson) {
  ASSERT_NO_FATAL_FAILURE(registerWithMobile("大号", "13811112222"));
  // The site sends one code per number every 120 s.
  forumsite::advanceSiteClock(site().db(), 120);
  ASSERT_NO_FATAL_FAILURE(registerWithMobile("小号", "13811112222"));
  // Registering the second account left the session on it, so the first one logs in again before
  // its profile and the switch are tried.
  ASSERT_TRUE(hvtest::logInAs("大号", "pw-大号")->rs);
  const auto bigUid = current("uid");
  const auto profile = hv::HVUserCentService(bigUid).getUserCentData();
  // The repeat list names the other account on that number and leaves out the profile's own.
  ASSERT_EQ(profile->HVRepeatList.size(), 1u);
  EXPECT_EQ(hv::textIfPresent(&*profile->HVRepeatList[0].userName), "小号");

  const auto switched = hv::HVLoginService().switchWithUserName("小号");
  ASSERT_TRUE(switched->rs);
  EXPECT_EQ(current("userName"), "小号");
  EXPECT_EQ(current("uid"), switched->uid);
  EXPECT_EQ(current("passWord"), "pw-小号");  // kept from its own registration
  // This member does not share the phone number, so the switch is refused and the session stays
  // where it was.
  EXPECT_FALSE(hv::HVLoginService().switchWithUserName(kXiaoHong)->rs);
  EXPECT_EQ(current("userName"), "小号");
}

TEST_F(HVAccountServicesTest, LogoutEndsTheSessionOnBothSides) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  // The refusal is used once: the first logout fails and keeps the member logged in, and the
  // second reaches the site.
  site().inject("URL_SUFFIX_LOGIN", {.body = R"({"rs":0,"head":{"errInfo":"稍后再试"}})", .times = 1});
  EXPECT_FALSE(hv::HVLoginService().logoutApp()->rs);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "2");

  // The token is read before the logout, since afterwards the current user no longer supplies it
  // for the query on sessions.
  const auto token = current("token");
  EXPECT_TRUE(hv::HVLoginService().logoutApp()->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "type"), "logout");
  // The stored session may end later than logoutApp() returns, so the main queue is pumped until
  // the uid reads "-1".
  pumpUntil([] { return hv::HVUserData::sharedInstance().currentUid() == "-1"; });
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
  EXPECT_TRUE(site().db().query("SELECT 1 FROM sessions WHERE token = ?", {token}).empty());
}

TEST_F(HVAccountServicesTest, PasswordChangeRenewsTheToken) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  // Kept to show that a successful change replaces the token in the session. The attempt with a
  // wrong old password comes first and must fail, or the real change after it would not find
  // kDemoPassword valid.
  const auto oldToken = current("token");
  hv::HVChangeUserAndPWService service;
  EXPECT_FALSE(service.changePassWordWithOldPass("nope", "n3w&密码")->rs);
  ASSERT_TRUE(service.changePassWordWithOldPass(kDemoPassword, "n3w&密码")->rs);
  EXPECT_NE(current("token"), oldToken);
  EXPECT_EQ(current("passWord"), "n3w&密码");
  EXPECT_EQ(current("userName"), kXiaoMing);
  // After the change the default password of logInAs() no longer works and the new one does, so
  // the site stored it too.
  EXPECT_FALSE(hvtest::logInAs(kXiaoMing)->rs);
  EXPECT_TRUE(hvtest::logInAs(kXiaoMing, "n3w&密码")->rs);
}

TEST_F(HVAccountServicesTest, ProfileChangeWithoutPictureSendsNoAvatar) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  // Without an icon the avatar field is left out of the request, not sent empty, while the gender
  // still changes. An icon given as a path comes back in the profile with the site's base URL in
  // front.
  ASSERT_TRUE(hv::HVChangeUserAndPWService().changeUserInfoWithIcon(std::nullopt, "2")->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_UPDATE_PASSWORD", "avatar"), "<absent>");
  EXPECT_EQ(hv::HVUserCentService("2").getUserCentData()->gender, 2);
  ASSERT_TRUE(hv::HVChangeUserAndPWService().changeUserInfoWithIcon("/upload/new.png", "1")->rs);
  EXPECT_EQ(hv::textIfPresent(&*hv::HVUserCentService("2").getUserCentData()->icon),
            site().baseUrl() + "/upload/new.png");
}

TEST_F(HVAccountServicesTest, OwnProfileRefreshesTheStoredFiguresAndOthersDoNot) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  // Reading member 3 while member 2 is logged in must not write to the session, so score is still
  // missing afterwards.
  const auto other = hv::HVUserCentService("3").getUserCentData();
  ASSERT_TRUE(other->rs);
  EXPECT_EQ(hv::textIfPresent(&*other->name), kXiaoHong);
  EXPECT_EQ(current("score"), "<none>");

  // "02" still counts as the logged-in member "2", so the ids are matched by number and not as
  // text. That match is what lets the profile refresh score, gold, sex and avatar in the session.
  const auto own = hv::HVUserCentService("02").getUserCentData();
  ASSERT_TRUE(own->rs);
  EXPECT_EQ(current("score"), "320");
  EXPECT_EQ(current("gold"), "45");
  EXPECT_EQ(current("sex"), "1");
  EXPECT_EQ(current("avator"), site().baseUrl() + "/avatar/2.png");
  ASSERT_EQ(own->creditList.size(), 2u);
  EXPECT_EQ(own->creditList[0].data, boost::json::value("320"));
}

TEST_F(HVAccountServicesTest, UserCentreReadsOddRepliesSafely) {
  hv::HVUserCentService service("5");
  // Feeds a reply straight into the parser without a request. The result of parseJson() is
  // dereferenced, so the text has to be valid JSON.
  const auto parse = [&service](std::string_view text) { return service.parseDateWith(*hv::parseJson(text)); };
  // Wrong kinds fall back instead of throwing: "1" becomes 1, a null gender becomes 0, and a
  // profileList that is a string gives an empty list. Numeric data turns into text, 12 into "12".
  const auto model = parse(
      R"({"rs":1,"is_follow":"1","gender":null,"icon":"i","body":{"creditList":[{"type":"t","title":"积分","data":12}],
          "creditShowList":[{"data":12}],"profileList":"oops"}})");
  EXPECT_EQ(model->isFollow, 1);
  EXPECT_EQ(model->gender, 0);
  EXPECT_TRUE(model->HVRepeatList.empty());
  EXPECT_TRUE(model->profileList.empty());
  EXPECT_EQ(model->creditList.at(0).data, boost::json::value("12"));
  EXPECT_EQ(model->creditShowList.at(0).data, boost::json::value("12"));
  // A body that is an array yields no lists, yet the name beside it is still read. With rs 0 the
  // name is not taken at all.
  const auto noBody = parse(R"({"rs":1,"body":[1,2],"name":"n"})");
  EXPECT_TRUE(noBody->creditList.empty());
  EXPECT_EQ(hv::textIfPresent(&*noBody->name), "n");
  EXPECT_FALSE(parse(R"({"rs":0,"name":"n"})")->name);
}

// A login reply's token or secret that is no credential is refused whole, and the member's
// session goes on working: no reply can lock them out.
TEST_F(HVAccountServicesTest, AbsurdCredentialsFromAReplyAreRefusedAndTheSessionGoesOn) {
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  const auto token = current("token");
  // The replies carry uid 3 while member 2 is logged in, so an accepted one would show in the uid
  // check at the end. The parameter named token hides the outer token inside this lambda.
  const auto reply = [](const std::string& token, const std::string& secret) {
    return boost::json::serialize(
        boost::json::object{{"rs", 1}, {"uid", 3}, {"userName", "x"}, {"token", token}, {"secret", secret}});
  };
  // Four ways not to be a credential: 70,000 bytes, a space inside, a line break, and characters
  // outside ASCII.
  const std::string odd[] = {std::string(70'000, 's'), "two words", "line\r\nbreak", "令牌"};
  for (const auto& text : odd) {
    // Each odd text is tried once as the secret and once as the token, beside a plain "t" or "s".
    // That makes eight replies, each sent through switch, login, registration and password change.
    for (const auto& body : {reply("t", text), reply(text, "s")}) {
      site().inject("URL_SUFFIX_CHANGE_USER", {.body = body, .times = 1});
      const auto switched = hv::HVLoginService().switchWithUserName("x");
      EXPECT_FALSE(switched->rs) << text.size();
      EXPECT_EQ(switched->errorInfo, "登录失败，服务器返回的登录信息无效");
      site().inject("URL_SUFFIX_LOGIN", {.body = body, .times = 1});
      EXPECT_FALSE(hvtest::logInAs(kXiaoMing)->rs) << text.size();
      site().inject("URL_SUFFIX_FORUM_USER_REGIST", {.body = body, .times = 1});
      EXPECT_FALSE(hv::HVRegistService().registAppWithUserName("", "", "", std::nullopt, std::nullopt)->rs);
      site().inject("URL_SUFFIX_UPDATE_PASSWORD", {.body = body, .times = 1});
      EXPECT_FALSE(hv::HVChangeUserAndPWService().changePassWordWithOldPass(kDemoPassword, "new")->rs);
    }
  }
  EXPECT_EQ(current("uid"), "2");
  EXPECT_EQ(current("token"), token);
  // A request to the site shows that the session still works there, beyond the stored values being
  // unchanged.
  EXPECT_TRUE(hv::HVUserCentService("2").getUserCentData()->rs);
}

// The member's own login asks nothing about the session it replaces; only the start-up
// re-login carries the stored one, whose expiry it is there to find.
TEST_F(HVAccountServicesTest, AMembersLoginCarriesNoneOfTheSessionItReplaces) {
  hv::HVUserData::sharedInstance().setUserName("old", "pw", "9", std::nullopt, "stale-token", "stale-secret");
  ASSERT_TRUE(hvtest::logInAs(kXiaoMing)->rs);
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "accessToken"), "<absent>");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "accessSecret"), "<absent>");
  const auto token = current("token");
  // silentLoginCredential() draws on the stored session, so it is dereferenced after the login
  // above has filled it. This credential sends the stored token as accessToken.
  hvtest::logInAs(*hv::HVUserData::silentLoginCredential());
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_LOGIN", "accessToken"), token);
}

}  // namespace
