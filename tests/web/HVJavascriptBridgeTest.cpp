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

// Keeps the scripts in the order they were run, without executing them. Tests change url and
// number to imitate a page that has moved on.
class RecordingPage : public hv::HVBridgePage {
 public:
  std::string url;
  std::uint64_t number = 1;
  std::vector<std::string> scripts;
  std::string topLevelUrl() const override { return url; }
  std::uint64_t pageNumber() const override { return number; }
  void runJavaScript(const std::string& script) override { scripts.push_back(script); }
};

class RecordingHost : public hv::HVJavascriptBridgeHost {
 public:
  std::shared_ptr<RecordingPage> page_ = std::make_shared<RecordingPage>();
  std::vector<HVBridgeRoute> routes;
  std::vector<hv::HVShareMode> shares;
  // The bridge's callbacks are kept here and in position, so a test decides when, and how often,
  // the share sheet or the location service answers.
  ShareResult shareResult;
  Position position;
  int positionRequests = 0;
  std::vector<std::optional<boost::json::value>> buttons;
  bool onScreen = true;

  std::shared_ptr<hv::HVBridgePage> page() override { return page_; }
  bool isOnScreen() override { return onScreen; }
  void runAfter(double seconds, std::function<void()> task) override {
    // The sequence number keeps tasks due at the same moment in the order they were scheduled: two
    // answers set for 0.3 become (0.3, 0) and (0.3, 1). It also keeps their keys distinct, since a
    // map would drop the second of two equal ones.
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

  // Moves the clock first, then runs what is due, earliest first. A task that schedules another
  // counts from the new time, so a 0.3 s follow-up needs a further advance().
  void advance(double seconds) {
    now_ += seconds;
    // The tolerance absorbs floating-point error: steps such as 0.29 and 0.01 need not add up to
    // exactly the stored due time.
    while (!timers_.empty() && timers_.begin()->first.first <= now_ + 1e-9) {
      // The task leaves the map before it runs, so it may call runAfter() itself without its own
      // entry being run or erased a second time.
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
  // The site has to be up first, since its base address decides which pages count as the site's
  // own. Each test starts with such a page showing; tests of other pages change host.page_->url
  // afterwards.
  void SetUp() override {
    SiteTest::SetUp();
    settings.siteBase = site().baseUrl();
    settings.trustedHosts = {"trusted.example"};
    // The encrypt test expects this key appended to the text it digests, and the log test checks
    // that the key is never written out.
    settings.scriptClientKey = "k3y";
    settings.appVersion = "2.4.0";
    settings.build = "2.4.0";
    host.page_->url = site().baseUrl() + "/web/bridge.html";
    bridge = std::make_unique<hv::HVJavascriptBridge>(host, settings);
  }
  void TearDown() override {
    // The bridge goes first, while the host it was given and the site are both still there.
    bridge.reset();
    SiteTest::TearDown();
  }
  std::vector<std::string>& scripts() { return host.page_->scripts; }
  // A call from the page's own frame.
  void call(const std::string& address) { bridge->call(address, host.page_->url); }
  // The payload of the recorded script that calls `callback`, the first one unless told.
  boost::json::object payloadOf(const std::string& callback, std::size_t nth = 0) {
    // Counts the matching scripts passed over, so nth = 0 returns the first match and nth = 1 the
    // second.
    std::size_t seen = 0;
    for (const auto& script : scripts()) {
      if (!script.starts_with(callback + "(")) continue;
      if (seen++ < nth) continue;
      // Strips the callback's name, the opening bracket and the last character. For f({"a":1}),
      // ten characters long, this takes 10 - 1 - 2 = 7 characters from index 2, leaving {"a":1}. A
      // script with anything after its closing bracket would not parse.
      return boost::json::parse(script.substr(callback.size() + 1, script.size() - callback.size() - 2)).as_object();
    }
    // Marks the test failed but lets it go on with an empty object, so a later at() on the result
    // throws.
    ADD_FAILURE() << "no call of " << callback;
    return {};
  }
  std::vector<std::string> callbacksRun() {
    std::vector<std::string> names;
    // The name ends at the first bracket; the payload may hold more of them.
    for (const auto& script : scripts()) names.push_back(script.substr(0, script.find('(')));
    return names;
  }

  hv::HVJavascriptBridgeSettings settings;
  RecordingHost host;
  std::unique_ptr<hv::HVJavascriptBridge> bridge;
};

// decide() answers for navigations and call() for actions. A bridge address met as a navigation is
// refused without being carried out, so a link or a frame cannot start an action by merely loading
// one.
TEST_F(HVJavascriptBridgeTest, NavigationsLoadUnlessTheyCallOrCloseFromThePageItself) {
  const std::string base = site().baseUrl();
  struct Case {
    const char* name;
    std::string address;
    bool mainFrame;
    Decision decision;
    bool closes;
  };
  // The scheme counts only at the start of an address, while returnmobileview counts anywhere in
  // it. That word is refused in a frame too, but only the main frame closes the screen.
  const Case cases[] = {
      {"an ordinary page loads", base + "/web/next.html", true, Decision::Load, false},
      {"a bridge address in a query loads", base + "/x?go=tessaly://scan", true, Decision::Load, false},
      {"returnmobileview anywhere in the page's address", base + "/a?returnmobileview=1", true, Decision::Refuse, true},
      {"returnmobileview in a frame closes nothing", base + "/a?returnmobileview=1", false, Decision::Refuse, false},
      {"a bridge address never loads, and is no call here", "tessaly://scan", true, Decision::Refuse, false},
  };
  host.page_->url = base + "/web/bridge.html";
  for (const auto& c : cases) {
    host.routes.clear();
    EXPECT_EQ(bridge->decide(c.address, c.mainFrame), c.decision) << c.name;
    EXPECT_EQ(host.routes.size(), c.closes ? 1u : 0u) << c.name;
  }
}

// A call passes only if both the page on top and the calling frame are the site's or a trusted
// host's. The table varies one of them at a time, then the address itself; a call that fails any
// check must leave no route.
TEST_F(HVJavascriptBridgeTest, OnlyFramesTheSiteOrATrustedHostServesMayCall) {
  const std::string base = site().baseUrl();
  const std::string page = base + "/web/framed.html";
  // The same host on the next port and the same machine under another name are both different
  // origins, although they may lead to the same server.
  const std::string otherPort = "http://127.0.0.1:" + std::to_string(site().port() + 1);
  const std::string otherName = "http://localhost:" + std::to_string(site().port());
  struct Case {
    const char* name;
    std::string page;
    std::string caller;  // the origin of the frame that calls
    std::string address;
    std::optional<HVBridgeRoute::Kind> route;
  };
  // A trusted host covers its subdomains, but the match has to begin at a dot:
  // "nottrusted.example" ends in the same letters and is still refused. Malformed calls, with
  // missing arguments, bad escapes or bytes that are not UTF-8, are dropped whole rather than run
  // with what could be read.
  const Case cases[] = {
      {"a call from the site", page, base, "tessaly://scan", HVBridgeRoute::Scan},
      {"the engine's lower-case action", page, base, "tessaly://closeactivity", HVBridgeRoute::Close},
      {"a call from a trusted host's subdomain", "https://m.trusted.example/a", "https://m.trusted.example",
       "tessaly://usercenter?7", HVBridgeRoute::UserCenter},
      {"a trusted host's frame in the site's page", page, "https://w.trusted.example", "tessaly://usercenter?7",
       HVBridgeRoute::UserCenter},
      {"a frame of the site's host by another name", page, otherName, "tessaly://onLogout", {}},
      {"a frame of the site's host on another port", page, otherPort, "tessaly://scan", {}},
      {"an opaque frame", page, "", "tessaly://scan", {}},
      {"the site's frame in a foreign page", "http://evil.test/", base, "tessaly://scan", {}},
      {"a look-alike host", "http://nottrusted.example/", "http://nottrusted.example", "tessaly://scan", {}},
      {"a trusted name in another page's query", "http://evil.test/?trusted.example", "http://evil.test",
       "tessaly://scan", {}},
      {"no page yet", "", base, "tessaly://scan", {}},
      {"a port that is no number", "http://127.0.0.1:x/", "http://127.0.0.1:x", "tessaly://scan", {}},
      {"an unknown action", page, base, "tessaly://format?c", {}},
      {"too few arguments", page, base, "tessaly://onShare?a&b", {}},
      {"an argument not in UTF-8", page, base, "tessaly://urlRequest?%FF%FE", {}},
      {"a broken escape", page, base, "tessaly://urlRequest?%4", {}},
      {"no question mark", page, base, "tessaly://usercenter", {}},
      {"not a bridge address", page, base, base + "/x?go=tessaly://scan", {}},
      {"topic kind 1", page, base, "tessaly://topicDetail?12&x&1", HVBridgeRoute::Topic},
      {"another kind is an article", page, base, "tessaly://topicDetail?12&x&2", HVBridgeRoute::Article},
      {"publish type 3 is a poll", page, base, "tessaly://pulishTopic?3&5&t&9&0", HVBridgeRoute::Poll},
      {"publish type 4 is nothing", page, base, "tessaly://pulishTopic?4&5&t&9&0", {}},
  };
  // Someone has to be logged in, or the refused logout in the table would leave no trace to check
  // at the end.
  hvtest::logInDemoMember(site(), 2);
  for (const auto& c : cases) {
    host.page_->url = c.page;
    // Routes are cleared for each case, so one left by the case before cannot satisfy this one.
    host.routes.clear();
    bridge->call(c.address, c.caller);
    if (c.route) {
      ASSERT_EQ(host.routes.size(), 1u) << c.name;
      EXPECT_EQ(host.routes[0].kind, *c.route) << c.name;
    } else {
      EXPECT_TRUE(host.routes.empty()) << c.name;
    }
  }
  EXPECT_TRUE(scripts().empty());
  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty())
      << "the other origin's logout never ran";
}

// A trusted host may be named in Unicode or in ASCII ("xn--"), and its pages in either: the engine writes a page's
// address one way or the other by its top-level domain, and a calling origin always in ASCII.
TEST(HVBridgeTrustTest, AnInternationalisedTrustedHostIsOneHostWrittenEitherWay) {
  hv::HVJavascriptBridgeSettings settings;
  settings.trustedHosts = {"论坛.中国"};
  // The ASCII form of the same name, with a subdomain in front. Both sides have to be brought to
  // one spelling and one letter case before they are compared.
  EXPECT_EQ(hv::bridgeTrustOf("https://m.xn--kfsr23j.xn--fiqs8s", settings), hv::HVBridgeTrust::Trusted);
  EXPECT_EQ(hv::bridgeTrustOf("https://M.论坛.中国/a", settings), hv::HVBridgeTrust::Trusted);
  settings.trustedHosts = {"XN--KFSR23J.xn--fiqs8s"};
  EXPECT_EQ(hv::bridgeTrustOf("https://m.论坛.中国/a", settings), hv::HVBridgeTrust::Trusted);
  // One letter more in the last label makes another host; the match runs to the end of the name.
  EXPECT_EQ(hv::bridgeTrustOf("https://m.论坛.中国x/a", settings), hv::HVBridgeTrust::None);
}

// The site's own frame inside a trusted host's page is trusted only as far as the page that gets the answers.
TEST_F(HVJavascriptBridgeTest, AFrameIsTrustedNoFurtherThanItsPage) {
  hvtest::logInDemoMember(site(), 2);
  // The caller is the site's own frame, but answers run as scripts in the top page. The lower
  // trust of the two decides, so the user's id is given and the session token is left out.
  host.page_->url = "https://trusted.example/page";
  bridge->call("tessaly://getUserInfo", site().baseUrl());
  const auto answer = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_EQ(answer.at("userId"), "2");
  EXPECT_FALSE(answer.contains("token"));
}

TEST_F(HVJavascriptBridgeTest, RoutesCarryTheirDecodedArguments) {
  // The arguments are split at "&" first and decoded afterwards, so an encoded "%26" inside one of
  // them does not divide it. Here they are the kind, board, title, classification and whether the
  // title shows.
  call("tessaly://pulishTopic?1&5&%E6%A0%87%E9%A2%98&9&true");
  call("tessaly://pulishTopic?2&5&t&9&0");
  call("tessaly://replyTopic?12&34&5");
  // The whole list is one argument, split at its commas after decoding; the last argument is the
  // index of the picture to start with.
  call("tessaly://imagePreview?http%3A%2F%2Fa%2F1.png%2Chttp%3A%2F%2Fa%2F2.png%2Chttp%3A%2F%2Fa%2F3.png&1");
  // "%257C" decodes to "%7C" and has to stop there; a second decoding would turn it into "|" and
  // change the address.
  call("tessaly://urlRequest?http%3A%2F%2Fx.test%2Fy%3Fa%3D1%26b%3D%257C");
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
  // With nobody logged in the call still succeeds: errmsg is "OK", the user's fields are missing
  // rather than empty, and errInfo tells the page that no one is logged in.
  call("tessaly://getUserInfo");
  ASSERT_EQ(callbacksRun(), std::vector<std::string>{"TessalyJavascriptBridge.userInfoCallBack"});
  auto loggedOut = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_FALSE(loggedOut.contains("userId"));
  EXPECT_FALSE(loggedOut.contains("token"));
  EXPECT_EQ(loggedOut["errmsg"], "OK");
  EXPECT_EQ(loggedOut["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_on_login")));
  EXPECT_EQ(loggedOut["device"], boost::json::value(hv::HVDeviceIdentity::sharedInstance().getCFUUID()));
  EXPECT_TRUE(loggedOut.contains("os"));
  // Just short of 0.3 s only the specific answer has run; the next hundredth brings the generic
  // one.
  host.advance(0.29);
  EXPECT_EQ(scripts().size(), 1u);
  host.advance(0.01);
  EXPECT_EQ(callbacksRun().back(), "tessalyCallBack") << "the generic answer 0.3 s later";

  hvtest::logInDemoMember(site(), 2);
  // payloadOf() returns the first match, so the logged-out answer must be cleared away before the
  // next one is read.
  scripts().clear();
  call("tessaly://getUserInfo");
  auto fromSite = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_EQ(fromSite["userId"], "2");
  EXPECT_FALSE(fromSite["token"].as_string().empty());
  EXPECT_EQ(fromSite["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_userinfo_ok")));

  // Same member, other page: a trusted host learns who the user is but receives neither token nor
  // secret.
  host.page_->url = "https://trusted.example/page";
  scripts().clear();
  call("tessaly://getUserInfo");
  auto fromTrusted = payloadOf("TessalyJavascriptBridge.userInfoCallBack");
  EXPECT_EQ(fromTrusted["userId"], "2");
  EXPECT_FALSE(fromTrusted.contains("token"));
  EXPECT_FALSE(fromTrusted.contains("secret"));
}

TEST_F(HVJavascriptBridgeTest, OnLoginAnswersTheNextLoginOnceGenericFirst) {
  // Asked twice, the login screen is opened twice, yet the page later gets a single pair of
  // answers.
  call("tessaly://onLogin");
  call("tessaly://onLogin");
  ASSERT_EQ(host.routes.size(), 2u);
  EXPECT_EQ(host.routes[0].kind, HVBridgeRoute::Login);
  // Login and logout share one notification and differ only in its object. One second is well past
  // the 0.3 s delay, so an answer wrongly set off by this would show.
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "loginout", {}});
  host.advance(1);
  EXPECT_TRUE(scripts().empty()) << "a logout is not the login asked for";

  hvtest::logInDemoMember(site(), 2);
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "login", {}});
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), (std::vector<std::string>{"tessalyCallBack", "TessalyJavascriptBridge.loginCallBack"}));
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.loginCallBack")["userId"], "2");

  // The first login used up the registration, so another one finds nobody waiting and the script
  // count stays at two.
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "login", {}});
  host.advance(1);
  EXPECT_EQ(scripts().size(), 2u) << "one registration, ended by its answer";
}

TEST_F(HVJavascriptBridgeTest, LogoutAnswersLogoutOkTwiceAndGoesToTheRoot) {
  hvtest::logInDemoMember(site(), 2);
  // The specific and the generic callback both report LOGOUT_OK, and the token is gone from the
  // user data by the time they are checked.
  call("tessaly://onLogout");
  host.advance(0.3);
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("tessalyCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("tessalyCallBack")["errInfo"], boost::json::value(hv::HVLocalizedString("ZV_javascript_logout_ok")));
  ASSERT_EQ(host.routes.size(), 1u);
  EXPECT_EQ(host.routes[0].kind, HVBridgeRoute::PopToRoot);
  EXPECT_TRUE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty());

  scripts().clear();
  // Without a user the answer comes at once and errmsg is unchanged, so a page can tell the two
  // cases apart only by errInfo.
  call("tessaly://onLogout");
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errmsg"], "LOGOUT_OK");
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.logoutCallBack")["errInfo"],
            boost::json::value(hv::HVLocalizedString("ZV_javascript_on_login")));
  EXPECT_EQ(host.routes.size(), 1u) << "nobody to log out: nothing popped";
}

TEST_F(HVJavascriptBridgeTest, ShareDecodesItsTextsAndAnswersThePlatform) {
  // Three arguments are enough: the icon may be left out and is then empty, whereas the trust
  // table shows two being refused.
  call("tessaly://onShare?%E5%88%86%E4%BA%AB&a%26b&http%3A%2F%2Fx.test%2F%3Fq%3D1");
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
  // errmsg follows success alone and sharePlat follows the platform alone: 18 with success gives
  // MOMENTS and SHARE_OK, 23 without it gives WEIBO and SHARE_FAIL. A platform without a name,
  // such as 5, leaves the field out instead of sending it empty.
  for (const Case& c : {Case{18, true, "MOMENTS", "SHARE_OK"}, Case{16, true, "SHARE_SDK", "SHARE_OK"},
                        Case{23, false, "WEIBO", "SHARE_FAIL"}, Case{5, true, nullptr, "SHARE_OK"}}) {
    scripts().clear();
    // The callback kept from the one share is called again for each case, and each call produces a
    // fresh pair of answers.
    host.shareResult(c.platform, c.success);
    EXPECT_TRUE(scripts().empty()) << "both answers wait 0.3 s";
    host.advance(0.3);
    ASSERT_EQ(callbacksRun(), (std::vector<std::string>{"tessalyCallBack", "TessalyJavascriptBridge.shareCallBack"}));
    // Both callbacks have to carry the same fields, so a page may listen to either.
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
  call("tessaly://encrypt?%E4%B8%AD%20x");
  auto digest = payloadOf("TessalyJavascriptBridge.encryptCallBack");
  EXPECT_EQ(digest["source"], "中 x");
  // The digest covers the decoded text with the key joined directly after it, in UTF-8. Hashing
  // the escaped form, or putting a separator between them, would give another value.
  EXPECT_EQ(digest["encrypt"], boost::json::value(*hv::stringFromMD5("中 xk3y")));
  call("tessaly://getAppVersion");
  auto version = payloadOf("TessalyJavascriptBridge.versionCallBack");
  EXPECT_EQ(version["platform"], "ios");
  EXPECT_EQ(version["version"], "2.4.0");

  call("tessaly://customButton?%7B%22button1%22%3A%7B%22type%22%3A%22scan%22%7D%7D");
  // Text that is not JSON still reaches the host, as no description at all, so the host hears of
  // every request.
  call("tessaly://customButton?not%20json");
  ASSERT_EQ(host.buttons.size(), 2u);
  ASSERT_TRUE(host.buttons[0].has_value());
  EXPECT_TRUE(host.buttons[0]->as_object().contains("button1"));
  EXPECT_FALSE(host.buttons[1].has_value());
}

TEST_F(HVJavascriptBridgeTest, SendResultsAnswerOnceAfterTheNotification) {
  // Publishing and replying wait for the same notification, so one result answers both, in the
  // order they were asked.
  call("tessaly://pulishTopic?2&5&t&9&0");
  call("tessaly://replyTopic?12&34&5");
  host.advance(1);
  // Opening the composer is not a result; the page hears nothing until the notification is posted.
  EXPECT_TRUE(scripts().empty());
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVSendTopicCallBackNotification),
                                     std::nullopt,
                                     {{"errmsg", "OK"}}});
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), (std::vector<std::string>{"TessalyJavascriptBridge.pulishTopicCallBack",
                                                      "TessalyJavascriptBridge.replyTopicCallBack"}));
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.pulishTopicCallBack")["errmsg"], "OK");
  // Each registration ended with its first answer, so this later FAIL must not reach the page.
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVSendTopicCallBackNotification),
                                     std::nullopt,
                                     {{"errmsg", "FAIL"}}});
  host.advance(1);
  EXPECT_EQ(scripts().size(), 2u);
}

TEST_F(HVJavascriptBridgeTest, AScanAnswersOnlyItsAskerASecondLater) {
  // A second bridge listens to the same notification centre from a page with the same address, so
  // only the asker's id can tell the two apart.
  RecordingHost otherHost;
  otherHost.page_->url = host.page_->url;
  hv::HVJavascriptBridge other(otherHost, settings);
  call("tessaly://scan");
  ASSERT_EQ(host.routes.size(), 1u);
  // The route carries the asker's id to the scanner, and the notification returns it as its
  // object; without it each open page would receive the scanned text.
  EXPECT_EQ(host.routes[0].id, bridge->scanAsker());
  EXPECT_NE(bridge->scanAsker(), other.scanAsker());
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVQRCodeCallBackNotification),
                                     bridge->scanAsker(),
                                     {{"url", "http://x.test/"}, {"errmsg", "OK"}}});
  // A scan answers after a full second rather than 0.3 s. The other host's clock is run well past
  // that, to show that nothing was scheduled there.
  host.advance(0.99);
  otherHost.advance(2);
  EXPECT_TRUE(scripts().empty());
  EXPECT_TRUE(otherHost.page_->scripts.empty());
  host.advance(0.01);
  EXPECT_EQ(payloadOf("TessalyJavascriptBridge.scanCallBack")["url"], "http://x.test/");
}

TEST_F(HVJavascriptBridgeTest, OneLocationRequestGetsOneAnswer) {
  call("tessaly://getLocation");
  call("tessaly://getLocation");
  auto place = std::make_shared<hv::TSLLocationModel>();
  place->lng = 121.5;
  place->lat = 31.25;
  place->city = "上海";
  place->simpleAddress = "上海浦东";
  // The host may report a position more than once, but only the first report is passed on, and at
  // once, without a timer.
  host.position(place);
  host.position(place);
  ASSERT_EQ(scripts().size(), 1u);
  auto answer = payloadOf("TessalyJavascriptBridge.locationCallBack");
  // Coordinates are sent as text with six decimals, so 121.5 becomes "121.500000".
  EXPECT_EQ(answer["lng"], "121.500000");
  EXPECT_EQ(answer["address"], "上海浦东");
}

TEST_F(HVJavascriptBridgeTest, AnAnswerDueAfterThePageLeftForAForeignOneIsDropped) {
  hvtest::logInDemoMember(site(), 2);
  std::vector<std::string> lines;
  // The sink writes into a local vector, so it has to be taken out again before the test ends.
  hv::HVLog::setSinkForTesting([&](const std::string& line) { lines.push_back(line); });
  // The member is already logged in, so the answer is due after the delay without any
  // notification; changing the address below falls inside that gap.
  call("tessaly://onLogin");
  host.page_->url = "http://evil.test/";
  host.advance(0.3);
  hv::HVLog::setSinkForTesting(nullptr);
  // Trust is judged again when the answer is due, not only when the call was made. The dropped
  // answer leaves log lines, and these must not contain the key.
  EXPECT_TRUE(scripts().empty());
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_EQ(line.find("k3y"), std::string::npos);
}

TEST_F(HVJavascriptBridgeTest, ASendResultGoesOnlyToThePageThatAskedForIt) {
  call("tessaly://pulishTopic?2&5&t&9&0");
  // Only the number changes and the address stays the same, so an answer is tied to the visit that
  // asked and not to the address.
  host.page_->number = 2;  // the page has followed a link to another of the site's pages
  call("tessaly://replyTopic?12&34&5");
  hv::HVNotificationCenter::postNow({std::string(hv::HVNotificationCenter::HVSendTopicCallBackNotification),
                                     std::nullopt,
                                     {{"errmsg", "OK"}}});
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), std::vector<std::string>{"TessalyJavascriptBridge.replyTopicCallBack"})
      << "the page that asked to publish has gone";
}

TEST_F(HVJavascriptBridgeTest, APageNotOnScreenRunsNoActionYetHearsWhatItAskedBefore) {
  hvtest::logInDemoMember(site(), 2);
  // Asked while the page is still on screen, so its answer remains owed after the page is covered.
  call("tessaly://onShare?a&b&http%3A%2F%2Fx.test%2F");
  host.onScreen = false;  // the share sheet, a composer or another screen is over the page
  for (const char* address : {"tessaly://onLogout", "tessaly://closeActivity", "tessaly://scan", "tessaly://usercenter?3",
                              "tessaly://getUserInfo", "tessaly://pulishTopic?2&5&t&9&0"}) {
    call(address);
  }
  // The navigation is still refused while the page is covered, but it no longer closes the screen.
  EXPECT_EQ(bridge->decide(site().baseUrl() + "/web/returnmobileview", true), Decision::Refuse);
  EXPECT_TRUE(host.routes.empty());
  EXPECT_TRUE(scripts().empty());
  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty());
  host.shareResult(17, true);
  // This would also bring out any delayed answer of the ignored calls; only the two for the share
  // may appear.
  host.advance(0.3);
  EXPECT_EQ(callbacksRun(), (std::vector<std::string>{"tessalyCallBack", "TessalyJavascriptBridge.shareCallBack"}))
      << "the share asked on screen is still answered";
}

}  // namespace
