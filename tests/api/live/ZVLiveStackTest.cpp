/*
 * Checks the layers below the live services in the order a request uses them: a numeric code
 * becomes an address, the base body picks up stored credentials, the request is posted, and the
 * reply is read into a common envelope. The base address, credentials, time-out and clock are
 * shared settings that these tests replace, so each test sets what it depends on before it calls.
 * The last test covers the countdown helper, which relies on the replaceable clock.
 */
#include <gtest/gtest.h>

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVBaseModel.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVHTTPDictionary.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVLiveCredentials.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

namespace {

using hvtest::sentField;

class ZVLiveStackTest : public hvtest::SiteTest {};

TEST_F(ZVLiveStackTest, CodesMapToTheLiveBaseOutsideServicesOrTheBareBase) {
  auto& table = hv::ZVAPI_Data::sharedInstance();
  table.setBaseAddress("https://live.example");
  EXPECT_EQ(table.stringWithRequestPath(42), "https://live.example/zorvikApi/live/hvVideo.json");
  EXPECT_EQ(table.stringWithRequestPath(41), "https://live.example/zorvikApi/user/loginBindHv.json");
  // Two codes may lead to one address, so a code cannot be recovered from its address.
  EXPECT_EQ(table.stringWithRequestPath(19), table.stringWithRequestPath(34));
  // Codes without a path, whether in a gap, negative or too large, give the base address alone
  // instead of failing.
  for (const int bare : {43, -1, 1000}) EXPECT_EQ(table.stringWithRequestPath(bare), "https://live.example") << bare;
  // Code 0 belongs to an outside service and keeps its own host; putting the live base in front
  // would break it.
  const auto weChat = table.stringWithRequestPath(0);
  EXPECT_TRUE(weChat.ends_with("/sns/oauth2/access_token?"));
  EXPECT_FALSE(weChat.starts_with("https://live.example"));
}

TEST_F(ZVLiveStackTest, EnvelopeReadsFlagsCodesAndTheExpiredToken) {
  struct Case {
    const char* reply;
    bool rs, alert, hasResult;
    const char* errorCode;
    const char* errorInfo;
  };
  // Flags accept loose forms: " +01", "yes" and "T" read as true, "0" and null as false. A type
  // that reads as true asks for an alert, except with the code "02000101", the expired token. That
  // code is compared as text: the number 2000101 lacks the leading zero, so the first case still
  // alerts. A result is kept only if it is an object, and a reply that is an array leaves the
  // defaults.
  const Case cases[] = {
      {R"({"rs":0,"errorCode":2000101,"errorDesc":"x","type":1})", false, true, false, "2000101", "x"},
      {R"({"rs":"0","errorCode":"02000101","errorDesc":"过期","type":"1"})", false, false, false, "02000101", "过期"},
      {R"({"rs":" +01","result":{"a":1}})", true, false, true, "", ""},
      {R"({"rs":"yes"})", true, false, false, "", ""},
      {R"({"rs":true,"result":[1]})", true, false, false, "", ""},
      {R"([1,2])", false, false, false, "", ""},
      {R"({"rs":null,"errorCode":null,"errorDesc":{"x":1},"type":null})", false, false, false, "", ""},
      {R"({"rs":"0","errorDesc":"<b>坏</b>","type":"T"})", false, true, false, "", "<b>坏</b>"},
  };
  for (const auto& c : cases) {
    hv::ZVBaseModel model;
    model.parseBaseDateWithDic(*hv::parseJson(c.reply));
    EXPECT_EQ(model.rs, c.rs) << c.reply;
    EXPECT_EQ(model.alert, c.alert) << c.reply;
    EXPECT_EQ(model.result.has_value(), c.hasResult) << c.reply;
    EXPECT_EQ(model.errorCode, c.errorCode) << c.reply;
    EXPECT_EQ(model.errorInfo, c.errorInfo) << c.reply;
  }
}

TEST_F(ZVLiveStackTest, BaseBodyCarriesTheStoredCredentialsOnlyOnceTheyExist) {
  const auto before = hv::ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  EXPECT_FALSE(before.contains("token"));
  EXPECT_FALSE(before.contains("secret"));
  EXPECT_EQ(before.at("imsi"), before.at("imse"));
  EXPECT_EQ(before.at("platType"), "ios");
  EXPECT_TRUE(before.contains("version"));
  EXPECT_TRUE(before.contains("sysVersion"));

  hv::ZVLiveCredentials::store("tok", "sec", "880007");
  const auto bound = hv::ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  EXPECT_EQ(bound.at("token"), "tok");
  EXPECT_EQ(bound.at("secret"), "sec");

  auto& user = hv::HVUserData::sharedInstance();
  // Puts a logged-in member 2 in place and then clears it, which is the state a logout leaves
  // behind.
  user.resetForTesting({{"currentUid", "2"}, {"2", {{"uid", "2"}, {"token", "t"}, {"secret", "s"}}}});
  user.noNotificationClearUserSetWithUid(nullptr);
  const auto loggedOut = hv::ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  // After a logout the keys remain with empty values, unlike before the first bind, when they are
  // missing. The live user id survives the logout, as the last check shows.
  EXPECT_EQ(loggedOut.at("token"), "");
  EXPECT_EQ(loggedOut.at("secret"), "");
  for (const auto* body : {&before, &bound, &loggedOut}) {
    EXPECT_FALSE(body->contains("lng"));
    EXPECT_FALSE(body->contains("lat"));
  }
  EXPECT_EQ(hv::ZVLiveCredentials::userId(), "880007");
}

TEST_F(ZVLiveStackTest, RequestPostsTheBodyAndTurnsEveryFailureIntoAnEnvelope) {
  // The second field has a non-ASCII key and a value with a space and an ampersand; without form
  // encoding the ampersand would end the field early.
  const auto list = hv::ZVHttpRequest::requestURLWithPath(42, {{"limit", "20"}, {"名", "值 &"}});
  EXPECT_TRUE(hv::booleanOf(list.if_contains("rs")));
  const auto sent = site().requestsTo("/zorvikApi/live/hvVideo.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sentField(sent[0], "名"), "值 &");

  const auto network = hv::ZVHttpRequest::networkFailureEnvelope();
  struct Case {
    forumsite::Injection injection;
    boost::json::object expected;
  };
  // The HTTP status does not decide: a 404 with a JSON object is returned as it came. A body that
  // is not an object, or is empty, gives an empty object, and a dropped connection gives the
  // network envelope.
  const Case cases[] = {
      {{.body = "<html>500</html>", .status = 500}, {}},
      {{.body = "[1,2,3]"}, {}},
      {{.body = ""}, {}},
      {{.body = R"({"rs":1,"result":{}})", .status = 404}, {{"rs", 1}, {"result", boost::json::object()}}},
      {{.dropConnection = true}, network},
  };
  for (const auto& c : cases) {
    site().inject("/zorvikApi/live/hvVideo.json", c.injection);
    EXPECT_EQ(hv::ZVHttpRequest::requestURLWithPath(42, {}), c.expected) << c.injection.body.value_or("drop");
  }
  // An address with the file scheme must not be opened; it ends in the same envelope as a lost
  // connection.
  hv::ZVAPI_Data::sharedInstance().setBaseAddress("file:///etc");
  EXPECT_EQ(hv::ZVHttpRequest::requestURLWithPath(42, {}), network);
}

TEST_F(ZVLiveStackTest, ASilentServerIsAskedTwiceThenGivesTheShownNetworkText) {
  // Both tries run out after 0.3 seconds against a delay of 1.5. This list call is repeated once
  // because reading twice does no harm, whereas sending a like is not repeated.
  hv::ZVHttpRequest::setTimeOutForTesting(0.3);
  site().inject("/zorvikApi/live/hvVideo.json", {.delay = std::chrono::milliseconds(1500)});
  hv::ZVBaseModel model;
  model.parseBaseDateWithDic(hv::ZVHttpRequest::requestURLWithPath(42, {}));
  EXPECT_EQ(site().requestsTo("/zorvikApi/live/hvVideo.json").size(), 2u);
  EXPECT_FALSE(model.rs);
  EXPECT_TRUE(model.alert);
  EXPECT_FALSE(model.errorInfo.empty());
}

TEST_F(ZVLiveStackTest, TimeCountTruncatesMillisecondsAgainstTheClock) {
  hv::HVClock::setForTesting([] { return 1.5; });
  // The milliseconds become whole seconds before the clock is subtracted: 2999 gives 2, and 2 -
  // 1.5 is 0.5. Truncation goes toward zero, so -2999 gives -2 and the result is -3.5; rounding
  // down would give -4.5. Text without a number counts as 0.
  EXPECT_DOUBLE_EQ(hv::NSTimeIntervalTimeCount("2999"), 0.5);
  EXPECT_DOUBLE_EQ(hv::NSTimeIntervalTimeCount("-2999"), -3.5);
  EXPECT_DOUBLE_EQ(hv::NSTimeIntervalTimeCount("abc"), -1.5);
  hv::HVClock::setForTesting([] { return 1'800'000'000.0; });
  // 1800000100 read as milliseconds is 1,800,000 seconds, so the difference is about -1.798e9 and
  // not the 100 seconds meant.
  EXPECT_LT(hv::NSTimeIntervalTimeCount("1800000100"), -1e9);  // seconds sent where milliseconds belong
}

}  // namespace
