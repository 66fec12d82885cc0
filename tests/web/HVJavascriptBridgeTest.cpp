// The bridge without a browser: a recording page and host stand where the web page component stands, and the
// answers' timers run on the recorder's own clock.
#include "web/bridge/HVJavascriptBridge.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>

#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "core/HVLog.h"
#include "core/HVNotificationCenter.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

using hv::HVBridgeRoute;
using Decision = hv::HVJavascriptBridge::Decision;

class RecordingPage : public hv::HVBridgePage {
 public:
  std::string url;
  std::vector<std::string> scripts;
  std::string topLevelUrl() const override { return url; }
  void runJavaScript(const std::string& script) override { scripts.push_back(script); }
};

class RecordingHost : public hv::HVJavascriptBridgeHost {
 public:
  std::shared_ptr<RecordingPage> page_ = std::make_shared<RecordingPage>();
  std::vector<HVBridgeRoute> routes;
  std::vector<hv::HVShareMode> shares;
  ShareResult shareResult;
  Position position;
  int positionRequests = 0;
  std::vector<std::optional<boost::json::value>> buttons;

  std::shared_ptr<hv::HVBridgePage> page() override { return page_; }
  void runAfter(double seconds, std::function<void()> task) override {
    timers_.emplace(std::make_pair(now_ + seconds, sequence_++), std::move(task));
  }
  void open(const HVBridgeRoute& route) override { routes.push_back(route); }
  void share(const hv::HVShareMode& mode, ShareResult result) override {
    shares.push_back(mode);
    shareResult = std::move(result);
  }
  void requestPosition(Position callback) override {
    ++positionRequests;
    position = std::move(callback);
  }
  void loadTopBarButton(const std::optional<boost::json::value>& description) override {
    buttons.push_back(description);
  }

  void advance(double seconds) {
    now_ += seconds;
    while (!timers_.empty() && timers_.begin()->first.first <= now_ + 1e-9) {
      auto task = std::move(timers_.begin()->second);
      timers_.erase(timers_.begin());
      task();
    }
  }

 private:
  double now_ = 0;
  int sequence_ = 0;
  std::map<std::pair<double, int>, std::function<void()>> timers_;
};

class HVJavascriptBridgeTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    settings.siteBase = site().baseUrl();
    settings.trustedHosts = {"trusted.example"};
    settings.scriptClientKey = "k3y";
    settings.appVersion = "2.4.0";
    settings.build = "2.4.0";
    host.page_->url = site().baseUrl() + "/web/bridge.html";
    bridge = std::make_unique<hv::HVJavascriptBridge>(host, settings);
  }
  void TearDown() override {
    bridge.reset();
    SiteTest::TearDown();
  }
  std::vector<std::string>& scripts() { return host.page_->scripts; }
  // The payload of the recorded script that calls `callback`, the first one unless told.
  boost::json::object payloadOf(const std::string& callback, std::size_t nth = 0) {
    std::size_t seen = 0;
    for (const auto& script : scripts()) {
      if (!script.starts_with(callback + "(")) continue;
      if (seen++ < nth) continue;
      return boost::json::parse(script.substr(callback.size() + 1, script.size() - callback.size() - 2)).as_object();
    }
    ADD_FAILURE() << "no call of " << callback;
    return {};
  }
  std::vector<std::string> callbacksRun() {
    std::vector<std::string> names;
    for (const auto& script : scripts()) names.push_back(script.substr(0, script.find('(')));
    return names;
  }

  hv::HVJavascriptBridgeSettings settings;
  RecordingHost host;
  std::unique_ptr<hv::HVJavascriptBridge> bridge;
};

TEST_F(HVJavascriptBridgeTest, AddressesAreParsedAndOnlyTrustedPagesMayCall) {
  const std::string base = site().baseUrl();
  const std::string foreignPort = "http://127.0.0.1:" + std::to_string(site().port() + 1) + "/web/bridge.html";
  struct Case {
    const char* name;
    std::string page;
    std::string address;
    Decision decision;
    std::optional<HVBridgeRoute::Kind> route;
  };
  const Case cases[] = {
      {"an ordinary page loads", base, base + "/web/next.html", Decision::Load, {}},
      {"a bridge address in a query loads", base, base + "/x?go=tessaly://scan", Decision::Load, {}},
      {"a bridge call from the site", base, "tessaly://scan", Decision::Refuse, HVBridgeRoute::Scan},
      {"the engine's lower-case action", base, "tessaly://closeactivity", Decision::Refuse, HVBridgeRoute::Close},
      {"a call from a trusted host's subdomain", "https://m.trusted.example/a", "tessaly://usercenter?7",
       Decision::Refuse, HVBridgeRoute::UserCenter},
      {"a look-alike host", "http://nottrusted.example/", "tessaly://scan", Decision::Refuse, {}},
      {"a trusted name in another page's query", "http://evil.test/?trusted.example", "tessaly://scan",
       Decision::Refuse, {}},
      {"the site's host on another port", foreignPort, "tessaly://scan", Decision::Refuse, {}},
      {"no page yet", "", "tessaly://scan", Decision::Refuse, {}},
      {"an unknown action", base, "tessaly://format?c", Decision::Refuse, {}},
      {"too few arguments", base, "tessaly://onShare?a&b", Decision::Refuse, {}},
      {"an argument not in UTF-8", base, "tessaly://urlRequest?%FF%FE", Decision::Refuse, {}},
      {"a broken escape", base, "tessaly://urlRequest?%4", Decision::Refuse, {}},
      {"no question mark", base, "tessaly://usercenter", Decision::Refuse, {}},
      {"returnmobileview anywhere", base, base + "/a?returnmobileview=1", Decision::Refuse, HVBridgeRoute::Close},
      {"topic kind 1", base, "tessaly://topicDetail?12&x&1", Decision::Refuse, HVBridgeRoute::Topic},
      {"another kind is an article", base, "tessaly://topicDetail?12&x&2", Decision::Refuse, HVBridgeRoute::Article},
      {"publish type 3 is a poll", base, "tessaly://pulishTopic?3&5&t&9&0", Decision::Refuse, HVBridgeRoute::Poll},
      {"publish type 4 is nothing", base, "tessaly://pulishTopic?4&5&t&9&0", Decision::Refuse, {}},
      {"a port that is no number", "http://127.0.0.1:x/", "tessaly://scan", Decision::Refuse, {}},
  };
  for (const auto& c : cases) {
    host.page_->url = c.page;
    host.routes.clear();
    EXPECT_EQ(bridge->decide(c.address), c.decision) << c.name;
    if (c.route) {
      ASSERT_EQ(host.routes.size(), 1u) << c.name;
      EXPECT_EQ(host.routes[0].kind, *c.route) << c.name;
    } else {
      EXPECT_TRUE(host.routes.empty()) << c.name;
    }
  }
  EXPECT_TRUE(scripts().empty());
}

TEST_F(HVJavascriptBridgeTest, RoutesCarryTheirDecodedArguments) {
  bridge->decide("tessaly://pulishTopic?1&5&%E6%A0%87%E9%A2%98&9&true");
  bridge->decide("tessaly://pulishTopic?2&5&t&9&0");
  bridge->decide("tessaly://replyTopic?12&34&5");
  bridge->decide("tessaly://imagePreview?http%3A%2F%2Fa%2F1.png%2Chttp%3A%2F%2Fa%2F2.png%2Chttp%3A%2F%2Fa%2F3.png&1");
  bridge->decide("tessaly://urlRequest?http%3A%2F%2Fx.test%2Fy%3Fa%3D1%26b%3D%257C");
  ASSERT_EQ(host.routes.size(), 5u);
  EXPECT_EQ(host.routes[0].kind, HVBridgeRoute::FastText);
  EXPECT_EQ(host.routes[0].boardId, "5");
  EXPECT_EQ(host.routes[0].title, "标题");
  EXPECT_TRUE(host.routes[0].showTitle);
  EXPECT_EQ(host.routes[1].kind, HVBridgeRoute::Publish);
  EXPECT_EQ(host.routes[1].classificationId, "9");
  EXPECT_EQ(host.routes[2].kind, HVBridgeRoute::Reply);
  EXPECT_EQ(host.routes[2].id, "12");
  EXPECT_EQ(host.routes[2].replyToId, "34");
  EXPECT_EQ(host.routes[2].boardId, "5");
  EXPECT_EQ(host.routes[3].urls, (std::vector<std::string>{"http://a/1.png", "http://a/2.png", "http://a/3.png"}));
  EXPECT_EQ(host.routes[3].index, 1);
  EXPECT_EQ(host.routes[4].urls, std::vector<std::string>{"http://x.test/y?a=1&b=%7C"}) << "decoded once, kept";
}

TEST_F(HVJavascriptBridgeTest, UserInfoSendsTheSessionOnlyToTheSitesOwnPages) {
  bridge->decide("tessaly://getUserInfo");
  ASSERT_EQ(callbacksRun(), std::vector<std::string>{"TessalyJavascriptBridge.userInfoCallBack"});
  auto loggedOut = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_FALSE(loggedOut.contains("userId"));
  EXPECT_FALSE(loggedOut.contains("token"));
  EXPECT_EQ(loggedOut["errmsg"], "OK");
  EXPECT_EQ(loggedOut["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_on_login")));
  EXPECT_EQ(loggedOut["device"], boost::json::value(hv::HVDeviceIdentity::sharedInstance().getCFUUID()));
  EXPECT_TRUE(loggedOut.contains("os"));
  host.advance(0.29);
  EXPECT_EQ(scripts().size(), 1u);
  host.advance(0.01);
  EXPECT_EQ(callbacksRun().back(), "tessalyCallBack") << "the generic answer 0.3 s later";

  hvtest::logInDemoMember(site(), 2);
  scripts().clear();
  bridge->decide("tessaly://getUserInfo");
  auto fromSite = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_EQ(fromSite["userId"], "2");
  EXPECT_FALSE(fromSite["token"].as_string().empty());
  EXPECT_EQ(fromSite["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_userinfo_ok")));

  host.page_->url = "https://trusted.example/page";
  scripts().clear();
  bridge->decide("tessaly://getUserInfo");
  auto fromTrusted = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_EQ(fromTrusted["userId"], "2");
  EXPECT_FALSE(fromTrusted.contains("token"));
  EXPECT_FALSE(fromTrusted.contains("secret"));
}

TEST_F(HVJavascriptBridgeTest, OnLoginAnswersTheNextLoginOnceGenericFirst) {
  bridge->decide("tessaly://onLogin");
  bridge->decide("tessaly://onLogin");
  ASSERT_EQ(host.routes.size(), 2u);
  EXPECT_EQ(host.routes[0].kind, HVBridgeRoute::Login);
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "loginout", {}});
  host.advance(1);
  EXPECT_TRUE(scripts().empty()) << "a logout is not the login asked for";

  hvtest::logInDemoMember(site(), 2);
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "login", {}});
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), (std::vector<std::string>{"tessalyCallBack", "TessalyJavascriptBridge.loginCallBack"}));
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.loginCallBack")["userId"], "2");

  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "login", {}});
  host.advance(1);
  EXPECT_EQ(scripts().size(), 2u) << "one registration, ended by its answer";
}

TEST_F(HVJavascriptBridgeTest, LogoutAnswersLogoutOkTwiceAndGoesToTheRoot) {
  hvtest::logInDemoMember(site(), 2);
  bridge->decide("tessaly://onLogout");
  host.advance(0.3);
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("tessalyCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("tessalyCallBack")["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_logout_ok")));
  ASSERT_EQ(host.routes.size(), 1u);
  EXPECT_EQ(host.routes[0].kind, HVBridgeRoute::PopToRoot);
  EXPECT_TRUE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty());

  scripts().clear();
  bridge->decide("tessaly://onLogout");
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errInfo"],
            boost::json::value(hv::HVLocalizedString("ZV_javascript_on_login")));
  EXPECT_EQ(host.routes.size(), 1u) << "nobody to log out: nothing popped";
}

TEST_F(HVJavascriptBridgeTest, ShareDecodesItsTextsAndAnswersThePlatform) {
  bridge->decide("tessaly://onShare?%E5%88%86%E4%BA%AB&a%26b&http%3A%2F%2Fx.test%2F%3Fq%3D1");
  ASSERT_EQ(host.shares.size(), 1u);
  EXPECT_EQ(host.shares[0].shareTitle, "分享");
  EXPECT_EQ(host.shares[0].shareContent, "a&b");
  EXPECT_EQ(host.shares[0].shareUrl, "http://x.test/?q=1");
  EXPECT_EQ(host.shares[0].shareIcon, "");

  struct Case {
    int platform;
    bool success;
    const char* sharePlat;  // null: none
    const char* errmsg;
  };
  for (const Case& c : {Case{18, true, "MOMENTS", "SHARE_OK"}, Case{16, true, "SHARE_SDK", "SHARE_OK"},
                        Case{23, false, "WEIBO", "SHARE_FAIL"}, Case{5, true, nullptr, "SHARE_OK"}}) {
    scripts().clear();
    host.shareResult(c.platform, c.success);
    EXPECT_TRUE(scripts().empty()) << "both answers wait 0.3 s";
    host.advance(0.3);
    ASSERT_EQ(callbacksRun(), (std::vector<std::string>{"tessalyCallBack", "TessalyJavascriptBridge.shareCallBack"}));
    for (const auto& payload : {payloadOf("tessalyCallBack"), payloadOf("TessalyJavascriptBridge.shareCallBack")}) {
      EXPECT_EQ(payload.contains("sharePlat"), c.sharePlat != nullptr) << c.platform;
      if (c.sharePlat) {
        EXPECT_EQ(payload.at("sharePlat"), c.sharePlat);
      }
      EXPECT_EQ(payload.at("errmsg"), c.errmsg);
    }
  }
}

TEST_F(HVJavascriptBridgeTest, EncryptVersionAndButtons) {
  bridge->decide("tessaly://encrypt?%E4%B8%AD%20x");
  auto digest = payloadOf("TessalyJavascriptBridge.encryptCallBack");
  EXPECT_EQ(digest["source"], "中 x");
  EXPECT_EQ(digest["encrypt"], boost::json::value(*hv::stringFromMD5("中 xk3y")));
  bridge->decide("tessaly://getAppVersion");
  auto version = payloadOf("TessalyJavascriptBridge.versionCallBack");
  EXPECT_EQ(version["platform"], "ios");
  EXPECT_EQ(version["version"], "2.4.0");

  bridge->decide("tessaly://customButton?%7B%22button1%22%3A%7B%22type%22%3A%22scan%22%7D%7D");
  bridge->decide("tessaly://customButton?not%20json");
  ASSERT_EQ(host.buttons.size(), 2u);
  ASSERT_TRUE(host.buttons[0].has_value());
  EXPECT_TRUE(host.buttons[0]->as_object().contains("button1"));
  EXPECT_FALSE(host.buttons[1].has_value());
}

TEST_F(HVJavascriptBridgeTest, SendResultsAnswerOnceAfterTheNotification) {
  bridge->decide("tessaly://pulishTopic?2&5&t&9&0");
  bridge->decide("tessaly://replyTopic?12&34&5");
  host.advance(1);
  EXPECT_TRUE(scripts().empty());
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVSendTopicCallBackNotification),
                                     std::nullopt,
                                     {{"errmsg", "OK"}}});
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), (std::vector<std::string>{"TessalyJavascriptBridge.pulishTopicCallBack",
                                                      "TessalyJavascriptBridge.replyTopicCallBack"}));
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.pulishTopicCallBack")["errmsg"], "OK");
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVSendTopicCallBackNotification),
                                     std::nullopt,
                                     {{"errmsg", "FAIL"}}});
  host.advance(1);
  EXPECT_EQ(scripts().size(), 2u);
}

TEST_F(HVJavascriptBridgeTest, AScanAnswersOnlyItsAskerASecondLater) {
  RecordingHost otherHost;
  otherHost.page_->url = host.page_->url;
  hv::HVJavascriptBridge other(otherHost, settings);
  bridge->decide("tessaly://scan");
  ASSERT_EQ(host.routes.size(), 1u);
  EXPECT_EQ(host.routes[0].id, bridge->scanAsker());
  EXPECT_NE(bridge->scanAsker(), other.scanAsker());
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVQRCodeCallBackNotification),
                                     bridge->scanAsker(),
                                     {{"url", "http://x.test/"}, {"errmsg", "OK"}}});
  host.advance(0.99);
  otherHost.advance(2);
  EXPECT_TRUE(scripts().empty());
  EXPECT_TRUE(otherHost.page_->scripts.empty());
  host.advance(0.01);
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.scanCallBack")["url"], "http://x.test/");
}

TEST_F(HVJavascriptBridgeTest, OneLocationRequestGetsOneAnswer) {
  bridge->decide("tessaly://getLocation");
  bridge->decide("tessaly://getLocation");
  auto place = std::make_shared<hv::TSLLocationModel>();
  place->lng = 121.5;
  place->lat = 31.25;
  place->city = "上海";
  place->simpleAddress = "上海浦东";
  host.position(place);
  host.position(place);
  ASSERT_EQ(scripts().size(), 1u);
  auto answer = payloadOf("TessalyJavascriptBridge.locationCallBack");
  EXPECT_EQ(answer["lng"], "121.500000");
  EXPECT_EQ(answer["address"], "上海浦东");
}

TEST_F(HVJavascriptBridgeTest, AnAnswerDueAfterThePageLeftForAForeignOneIsDropped) {
  hvtest::logInDemoMember(site(), 2);
  std::vector<std::string> lines;
  hv::HVLog::setSinkForTesting([&](const std::string& line) { lines.push_back(line); });
  bridge->decide("tessaly://onLogin");
  host.page_->url = "http://evil.test/";
  host.advance(0.3);
  hv::HVLog::setSinkForTesting(nullptr);
  EXPECT_TRUE(scripts().empty());
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_EQ(line.find("k3y"), std::string::npos);
}

}  // namespace
