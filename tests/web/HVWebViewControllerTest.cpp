#include "web/HVWebViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <QApplication>
#include <QKeyEvent>

#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVLog.h"
#include "core/HVPackageInfo.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewBaseModel.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVTopButton.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Pasteboard.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/ShareGridTesting.h"
#include "support/SiteMember.h"
#include "web/HVWebAppComponentView.h"
#include "web/WebPageTest.h"
#include "widgets/HVSelectChoiceListView.h"

namespace {

using hvtest::PageRecord;

class HVWebViewControllerTest : public hvtest::WebPageTest {};

TEST_F(HVWebViewControllerTest, TheSitesPageGetsTheBridgeAndItsAnswersInOrder) {
  auto page = openBrowser(pageWithCalls(site().baseUrl(), "bridge.html",
                                        {"tessaly://getUserInfo", "tessaly://encrypt?%E4%B8%AD"}));
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  EXPECT_EQ(page->nameLable()->text(), "网页互动") << "the title goes to the bar";
  auto seen = records(site());
  ASSERT_EQ(names(seen), (std::vector<std::string>{"ready", "userInfoCallBack", "encryptCallBack"}))
      << "two calls in one turn both arrive, answered in order";
  EXPECT_FALSE(seen[1].payload.contains("userId")) << "logged out";
  EXPECT_EQ(seen[2].payload["encrypt"], boost::json::value(*hv::stringFromMD5("中demo-script-client-key")));

  ui::testing::advanceTime(0.3);
  ASSERT_TRUE(waitForRecord(site(), "tessalyCallBack"));
  EXPECT_EQ(names(records(site())).back(), "tessalyCallBack") << "the generic answer comes 0.3 s later";

  hvtest::logInDemoMember(site(), 2);
  site().clearRequests();
  page->webAppComponentView()->webView()->evaluateJavaScript(
      "TessalyJavascriptBridge.send('tessaly://onLogin')", nullptr);
  // The page's two posts may reach the site in either order; the records keep the order the page got them.
  ASSERT_TRUE(waitForRecord(site(), "loginCallBack", 1, 0.05));
  ASSERT_TRUE(waitForRecord(site(), "tessalyCallBack"));
  seen = records(site());
  ASSERT_EQ(names(seen), (std::vector<std::string>{"tessalyCallBack", "loginCallBack"})) << "generic first";
  EXPECT_EQ(seen[1].payload["userId"], "2");
  EXPECT_FALSE(seen[1].payload["token"].as_string().empty()) << "the site's own page has the session";
}

// A loaded machine holds the client's loop for seconds at a time (the engine starting a page's process waits for
// its helper there): a call the page makes meanwhile still arrives, and its hidden frame goes once it has.
TEST_F(HVWebViewControllerTest, ABridgeCallArrivesHoweverLongTheClientIsHeldAndItsFrameGoesAfter) {
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  ASSERT_TRUE(waitForRecord(site(), "ready"));
  auto* web = page->webAppComponentView()->webView();
  web->evaluateJavaScript("record('armed', {}); setTimeout(function () {"
                          "  TessalyJavascriptBridge.send('tessaly://getAppVersion');"
                          "  TessalyJavascriptBridge.send('tessaly://encrypt?%E4%B8%AD%20x');"
                          "}, 200);",
                          nullptr);
  ASSERT_TRUE(waitForRecord(site(), "armed"));
  // Held past the page's calls by two seconds, as the engine holds it: nothing of the page reaches the loop.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  EXPECT_EQ(names(records(site())), (std::vector<std::string>{"ready", "armed", "versionCallBack", "encryptCallBack"}));
  std::optional<std::string> frames;
  web->evaluateJavaScript("document.querySelectorAll('iframe').length",
                          [&](const std::string& count) { frames = count; });
  ASSERT_TRUE(pumpUntil([&] { return frames.has_value(); }, std::chrono::seconds(10)));
  EXPECT_EQ(*frames, "0") << "each call's frame went once its call was in";
}

// Counts the calls the client refused because their frame may not call; lines may come from any thread.
class RefusedFrameCalls {
 public:
  RefusedFrameCalls() {
    hv::HVLog::setSinkForTesting([count = count_](const std::string& line) {
      if (line.find("from a frame that may not call") != std::string::npos) ++*count;
    });
  }
  ~RefusedFrameCalls() { hv::HVLog::setSinkForTesting(nullptr); }
  int count() const { return *count_; }

 private:
  std::shared_ptr<std::atomic<int>> count_ = std::make_shared<std::atomic<int>>(0);
};

// The page's value of a script, once everything asked of the page before it has run there.
std::string pageValue(ui::WebView* web, const std::string& script) {
  auto value = std::make_shared<std::optional<std::string>>();
  web->evaluateJavaScript(script, [value](const std::string& result) { *value = result; });
  ui::testing::pumpUntil([&] { return value->has_value(); }, std::chrono::seconds(10));
  return value->value_or("<no answer>");
}

// A link in a post opens a foreign page that frames one of the site's pages and keeps a bridge object of its own
// to hear what the client acknowledges. The framed page's calls (the text it asks the client to digest among
// them) and the foreign page's own call are all refused, and none is told to the foreign page.
TEST_F(HVWebViewControllerTest, AForeignPageFramingASitePageHearsNoneOfItsCalls) {
  forumsite::ForumSite foreign(tempRoot() / "foreign");
  foreign.start();
  hvtest::logInDemoMember(site(), 2);
  auto page = openBrowser(foreign.baseUrl() + "/web/panels.html");
  auto* web = page->webAppComponentView()->webView();
  RefusedFrameCalls refused;
  const std::string framed =
      pageWithCalls(site().baseUrl(), "own.html", {"tessaly://getUserInfo", "tessaly://encrypt?%E7%A7%98%E5%AF%86"});
  web->evaluateJavaScript("window.heard = [];"
                          "window.TessalyJavascriptBridge = {arrived: function (address) { heard.push(address); }};"
                          "function frame(address, hidden) {"
                          "  var f = document.createElement('iframe');"
                          "  if (hidden) f.style.display = 'none';"
                          "  f.src = address;"
                          "  document.body.appendChild(f);"
                          "}"
                          "frame('" + framed + "', false);"
                          "frame('tessaly://getAppVersion', true);",
                          nullptr);
  ASSERT_TRUE(pumpUntil([&] { return refused.count() >= 3; }, std::chrono::seconds(20)))
      << "the framed page's two calls and the foreign page's own reached the client";
  EXPECT_EQ(pageValue(web, "JSON.stringify(heard)"), "[]");
  EXPECT_EQ(names(records(site())), std::vector<std::string>{"ready"}) << "the framed page got no answer";
  foreign.stop();
}

// A site page and a widget of another origin inside it make the same calls while the client is held. The page
// hears of its own calls alone, each once, so none of its frames goes before its call is in: both are answered.
TEST_F(HVWebViewControllerTest, ASitePageHearsOfItsOwnCallsAloneWhileTheClientIsHeld) {
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  ASSERT_TRUE(waitForRecord(site(), "ready"));
  auto* web = page->webAppComponentView()->webView();
  RefusedFrameCalls refused;
  const std::vector<std::string> calls{"tessaly://getAppVersion", "tessaly://encrypt?%E4%B8%AD%20x"};
  const std::string widget =
      pageWithCalls("http://localhost:" + std::to_string(site().port()), "widget.html", calls);
  web->evaluateJavaScript("window.heard = [];"
                          "var arrived = TessalyJavascriptBridge.arrived;"
                          "TessalyJavascriptBridge.arrived = function (address) {"
                          "  heard.push(address);"
                          "  arrived(address);"
                          "};"
                          "record('armed', {}); setTimeout(function () {"
                          "  var widget = document.createElement('iframe');"
                          "  widget.id = 'widget';"
                          "  widget.src = '" + widget + "';"
                          "  document.body.appendChild(widget);"
                          "  TessalyJavascriptBridge.send('" + calls[0] + "');"
                          "  TessalyJavascriptBridge.send('" + calls[1] + "');"
                          "}, 200);",
                          nullptr);
  ASSERT_TRUE(waitForRecord(site(), "armed"));
  // Held past the page's calls, as the engine starting a page's process holds it.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  ASSERT_TRUE(pumpUntil([&] { return refused.count() >= 2; }, std::chrono::seconds(20))) << "the widget's calls came";
  std::vector<std::string> pageRecords;
  for (const auto& record : records(site())) {
    if (record.page == "/web/bridge.html") pageRecords.push_back(record.name);
  }
  EXPECT_EQ(pageRecords, (std::vector<std::string>{"ready", "armed", "versionCallBack", "encryptCallBack"}));
  EXPECT_EQ(pageValue(web, "JSON.stringify(heard)"), R"(["tessaly://getappversion","tessaly://encrypt?中 x"])");
  EXPECT_EQ(pageValue(web, "document.querySelectorAll('iframe:not(#widget)').length"), "0")
      << "each of the page's frames went once its call was in";
}

// A call to an address no frame can go to (a space in its action) never reaches the client, which never says it
// is in: its hidden frame stays half a minute of the page's time, as long as a loaded machine may hold the client,
// and then goes.
TEST_F(HVWebViewControllerTest, AHiddenFrameWhoseCallNeverArrivesGoesAfterHalfAMinute) {
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  ASSERT_TRUE(waitForRecord(site(), "ready"));
  auto* web = page->webAppComponentView()->webView();
  // The page's clock: a timer of a second or more waits until the test moves the clock on.
  pageValue(web, "window.pageTime = 0; window.laterTimers = []; var setTimeoutNow = window.setTimeout;"
                 "window.setTimeout = function (run, delay) {"
                 "  if (!(delay >= 1000)) return setTimeoutNow(run, delay);"
                 "  laterTimers.push({at: pageTime + delay, run: run});"
                 "};"
                 "window.advancePageTime = function (ms) {"
                 "  pageTime += ms;"
                 "  laterTimers = laterTimers.filter(function (t) { if (t.at > pageTime) return true; t.run(); });"
                 "};"
                 "TessalyJavascriptBridge.send('tessaly://get AppVersion');"
                 "TessalyJavascriptBridge.send('tessaly://getAppVersion'); 1");
  ASSERT_TRUE(waitForRecord(site(), "versionCallBack"));
  const auto frames = [web] { return pageValue(web, "document.querySelectorAll('iframe').length"); };
  EXPECT_EQ(frames(), "1") << "the call that came lost its frame at once";
  pageValue(web, "advancePageTime(29000); 1");
  EXPECT_EQ(frames(), "1");
  pageValue(web, "advancePageTime(1000); 1");
  EXPECT_EQ(frames(), "0");
}

// A site under an internationalised name: the engine names the calling origin with the name in ASCII, as the page
// itself has it, and the site's address may be written either way. Each call is heard by the page, so its hidden
// frame goes at once.
TEST_F(HVWebViewControllerTest, ASiteUnderAnInternationalisedNameHearsOfItsPagesCalls) {
  for (const std::string siteBase : {"http://论坛.中国", "http://xn--kfsr23j.xn--fiqs8s"}) {
    hv::VIDAZ_Data::sharedVIDAZ_Data().setSiteBase(siteBase);
    auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
    auto* web = page->webAppComponentView()->webView();
    // The page is given its address rather than fetched from it: the name resolves nowhere.
    web->loadHTMLString("<html><body>论坛</body></html>", siteBase + "/web/own.html");
    ASSERT_TRUE(waitForLoad(web, "/web/own.html")) << siteBase;
    ASSERT_EQ(pageValue(web, "window.location.origin"), "http://xn--kfsr23j.xn--fiqs8s") << siteBase;
    pageValue(web, "window.answered = false;"
                   "TessalyJavascriptBridge.versionCallBack = function () { answered = true; };"
                   "TessalyJavascriptBridge.send('tessaly://getAppVersion'); 1");
    ASSERT_TRUE(pumpUntil([&] { return pageValue(web, "answered") == "true"; }, std::chrono::seconds(20))) << siteBase;
    EXPECT_EQ(pageValue(web, "document.querySelectorAll('iframe').length"), "0") << siteBase;
    nav_->popViewControllerAnimated(false);
  }
}

TEST_F(HVWebViewControllerTest, AForeignPageGetsNoBridgeAndItsCallsAreRefused) {
  forumsite::ForumSite foreign(tempRoot() / "foreign");
  foreign.start();
  hvtest::logInDemoMember(site(), 2);
  auto page = openBrowser(pageWithCalls(foreign.baseUrl(), "own.html", {"tessaly://getUserInfo", "tessaly://scan"}));
  ASSERT_TRUE(waitForRecord(foreign, "ready"));
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(500));
  ui::testing::advanceTime(1);
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(names(records(foreign)), std::vector<std::string>{"ready"});
  EXPECT_EQ(nav_->topViewController(), page.get()) << "no scanner opened";

  page->webAppComponentView()->webView()->loadRequest(foreign.baseUrl() + "/web/bridge.html");
  ASSERT_TRUE(waitForLoad(page->webAppComponentView()->webView(), "/web/bridge.html"));
  bool injected = true;
  page->webAppComponentView()->webView()->evaluateJavaScript(
      "typeof TessalyJavascriptBridge", [&](const std::string& type) { injected = type != "undefined"; });
  ASSERT_TRUE(pumpUntil([&] { return !injected; }, std::chrono::seconds(5))) << "no script in a foreign page";
  foreign.stop();
}

TEST_F(HVWebViewControllerTest, AnOwnBridgeObjectIsKeptAndTwoCallsInOneTurnArrive) {
  auto page = openBrowser(
      pageWithCalls(site().baseUrl(), "own.html", {"tessaly://getAppVersion", "tessaly://encrypt?x"}));
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  const auto seen = records(site());
  ASSERT_EQ(names(seen), (std::vector<std::string>{"ready", "versionCallBack", "encryptCallBack"}));
  EXPECT_EQ(seen[0].payload.at("own"), true) << "not replaced by the client's script";
}

// A widget of another origin (the site's own server by another name) inside a site page calls the way the
// bridge's script does and by moving its own frame: none of it happens, while the page's own calls still do.
TEST_F(HVWebViewControllerTest, AFrameOfAnotherOriginGetsNoneOfThePagesTrust) {
  hvtest::logInDemoMember(site(), 2);
  const auto escaped = [](const std::string& text) { return hv::stringByURLEncodingStringParameter(text); };
  const std::string widget = "http://localhost:" + std::to_string(site().port()) + "/web/widget.html?call=" +
                             escaped("tessaly://scan") + "&call=" + escaped("tessaly://usercenter?3") +
                             "&call=" + escaped("tessaly://getUserInfo") + "&go=" + escaped("tessaly://onLogout");
  auto page = openBrowser(pageWithCalls(site().baseUrl(), "framed.html", {"tessaly://getUserInfo"}) + "&widget=" +
                          escaped(widget));
  auto* web = page->webAppComponentView()->webView();
  ASSERT_TRUE(waitForRecord(site(), "sent")) << "the widget made its calls";
  web->evaluateJavaScript("TessalyJavascriptBridge.send('tessaly://encrypt?x')", nullptr);
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  ui::testing::advanceTime(1);
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));

  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty()) << "still logged in";
  EXPECT_EQ(nav_->topViewController(), page.get()) << "no scanner, no user centre";
  std::vector<std::string> widgetRecords, pageRecords;
  for (const auto& record : records(site())) {
    (record.page == "/web/widget.html" ? widgetRecords : pageRecords).push_back(record.name);
  }
  EXPECT_EQ(widgetRecords, (std::vector<std::string>{"ready", "sent"}));
  ASSERT_NE(std::find(pageRecords.begin(), pageRecords.end(), "userInfoCallBack"), pageRecords.end());
  for (const auto& record : records(site())) {
    if (record.name == "userInfoCallBack") {
      EXPECT_FALSE(record.payload.at("token").as_string().empty()) << "the site's own page keeps its trust";
    }
  }
}

// Pages written for the app's web views call it by moving a frame themselves: the page's own frame while it
// loads, or from its load handler, or one hidden frame given each call's address in turn. Each call is answered
// with the page's trust, one after another, and the page shows loaded under its own title.
TEST_F(HVWebViewControllerTest, ASitePageMovingItsOwnFramesToTheAppsSchemeIsAnsweredAndShowsLoaded) {
  const auto calls = [this](const std::string& by) {
    auto page = openBrowser(pageWithCalls(site().baseUrl(), "calls.html",
                                          {"tessaly://getUserInfo", "tessaly://getAppVersion", "tessaly://encrypt?x"}) +
                            "&by=" + by);
    ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
    const auto seen = records(site());
    ASSERT_EQ(names(seen), (std::vector<std::string>{"userInfoCallBack", "versionCallBack", "encryptCallBack"}));
    EXPECT_FALSE(seen[0].payload.at("token").as_string().empty()) << "the site's own page has the session";
    EXPECT_EQ(page->webAppComponentView()->indicatorView()->indicatorType(), hv::HVIndicatorView::Hidden);
    EXPECT_EQ(page->nameLable()->text(), "自己调用");
  };
  for (const char* by : {"inline", "load", "frame"}) {
    SCOPED_TRACE(by);
    hvtest::logInDemoMember(site(), 2);
    site().clearRequests();
    calls(by);
    nav_->popToRootViewControllerAnimated(false);
  }
}

// The hidden frame a site page reuses for its calls is sent to an ad server that answers with a redirect to the
// app's scheme: the frame and the page asking are the site's own, yet no document asked for that address.
TEST_F(HVWebViewControllerTest, ARedirectInTheFrameASitePageCallsThroughIsNoCall) {
  forumsite::ForumSite ad(tempRoot() / "ad");
  ad.start();
  hvtest::logInDemoMember(site(), 2);
  const std::string moved =
      ad.baseUrl() + "/web/moved?to=" + hv::stringByURLEncodingStringParameter("tessaly://onLogout");
  auto page =
      openBrowser(pageWithCalls(site().baseUrl(), "calls.html", {"tessaly://getAppVersion", moved}) + "&by=frame");
  ASSERT_TRUE(pumpUntil([&] { return !ad.requestsTo("/web/moved").empty(); }, std::chrono::seconds(20)));
  page->webAppComponentView()->webView()->evaluateJavaScript(
      "document.getElementById('calls').src = 'tessaly://encrypt?x'", nullptr);
  ASSERT_TRUE(waitForRecord(site(), "encryptCallBack"));
  ui::testing::advanceTime(1);
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));

  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty()) << "still logged in";
  EXPECT_EQ(nav_->topViewController(), page.get());
  EXPECT_EQ(names(records(site())), (std::vector<std::string>{"versionCallBack", "encryptCallBack"}));
  ad.stop();
}

// An ad frame's server answers the frame's first load with a redirect to the app's scheme. The redirect keeps
// the embedding page as its initiator, yet no document asked for it: nothing runs, whoever serves the frame,
// and the page's own calls still do.
TEST_F(HVWebViewControllerTest, ARedirectToTheAppsSchemeIsNoCall) {
  forumsite::ForumSite ad(tempRoot() / "ad");
  ad.start();
  const auto escaped = [](const std::string& text) { return hv::stringByURLEncodingStringParameter(text); };
  struct Case {
    const char* name;
    std::string frameSite;
    std::string to;
  };
  const Case cases[] = {
      {"another origin's ad logs out", ad.baseUrl(), "tessaly://onLogout"},
      {"another origin's ad opens itself", ad.baseUrl(),
       "tessaly://urlRequest?" + escaped(ad.baseUrl() + "/web/bridge.html")},
      {"the site's own frame logs out", site().baseUrl(), "tessaly://onLogout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hvtest::logInDemoMember(site(), 2);
    site().clearRequests();
    ad.clearRequests();
    const std::string frame = c.frameSite + "/web/moved?to=" + escaped(c.to);
    auto page = openBrowser(pageWithCalls(site().baseUrl(), "framed.html", {"tessaly://getAppVersion"}) +
                            "&widget=" + escaped(frame));
    const auto& frameServer = c.frameSite == ad.baseUrl() ? ad : site();
    ASSERT_TRUE(pumpUntil([&] { return !frameServer.requestsTo("/web/moved").empty(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(waitForRecord(site(), "versionCallBack"));
    page->webAppComponentView()->webView()->evaluateJavaScript("TessalyJavascriptBridge.send('tessaly://encrypt?x')",
                                                               nullptr);
    EXPECT_TRUE(waitForRecord(site(), "encryptCallBack"));
    ui::testing::advanceTime(1);
    ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));

    EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty()) << "still logged in";
    EXPECT_EQ(nav_->topViewController(), page.get()) << "no browser screen pushed";
    EXPECT_EQ(names(records(site())), (std::vector<std::string>{"ready", "versionCallBack", "encryptCallBack"}))
        << "the page's own calls alone were answered";
    nav_->popToRootViewControllerAnimated(false);
  }
  ad.stop();
}

// The agent header the engine puts on a redirect's request is all that tells a server's redirect from a page's
// own move, so every redirect status is tried on every road a frame takes to it: an ad frame's first load, a
// chain through the site's own origin, the hidden frame a site page calls through, and that page's own frame
// while it loads and from its load handler. None is a call, while the page's calls before and after, made the
// same way, are answered.
TEST_F(HVWebViewControllerTest, EveryRedirectStatusToTheAppsSchemeIsNoCallOnEveryRoad) {
  forumsite::ForumSite ad(tempRoot() / "ad");
  ad.start();
  const auto escaped = [](const std::string& text) { return hv::stringByURLEncodingStringParameter(text); };
  struct Road {
    const char* name;
    const char* by;  // how calls.html calls; none: framed.html, whose ad frame is sent on
    bool throughSite;
  };
  const Road roads[] = {
      {"an ad frame", nullptr, false},
      {"an ad frame through the site's origin", nullptr, true},
      {"the frame the page calls through", "frame", false},
      {"the page's frame while it loads", "inline", false},
      {"the page's frame from its load handler", "load", false},
  };
  for (const int status : {301, 302, 303, 307, 308}) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::to_string(status) + ", " + road.name);
      hvtest::logInDemoMember(site(), 2);
      site().clearRequests();
      ad.clearRequests();
      // Each road its own address: the engine keeps a 301 or 308 and would not ask the server again.
      const auto moved = [&](const std::string& server, const std::string& to) {
        return server + "/web/moved?status=" + std::to_string(status) + "&road=" + escaped(road.name) +
               "&to=" + escaped(to);
      };
      std::string sentOn = "tessaly://onLogout";
      if (road.throughSite) sentOn = moved(site().baseUrl(), sentOn);
      sentOn = moved(ad.baseUrl(), sentOn);
      const bool framed = road.by == nullptr;
      auto page = openBrowser(framed ? pageWithCalls(site().baseUrl(), "framed.html", {"tessaly://getAppVersion"}) +
                                           "&widget=" + escaped(sentOn)
                                     : pageWithCalls(site().baseUrl(), "calls.html",
                                                     {"tessaly://getAppVersion", sentOn, "tessaly://encrypt?x"}) +
                                           "&by=" + road.by);
      ASSERT_TRUE(pumpUntil(
          [&] {
            return !ad.requestsTo("/web/moved").empty() &&
                   (!road.throughSite || !site().requestsTo("/web/moved").empty());
          },
          std::chrono::seconds(20)));
      EXPECT_TRUE(waitForRecord(site(), "versionCallBack"));
      page->webAppComponentView()->webView()->evaluateJavaScript(
          framed ? "TessalyJavascriptBridge.send('tessaly://encrypt?x')" : "callNext()", nullptr);
      EXPECT_TRUE(waitForRecord(site(), "encryptCallBack"));
      ui::testing::advanceTime(1);
      ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));

      EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty())
          << "still logged in";
      EXPECT_EQ(nav_->topViewController(), page.get()) << "nothing opened";
      std::vector<std::string> ownCalls{"versionCallBack", "encryptCallBack"};
      if (framed) ownCalls.insert(ownCalls.begin(), "ready");
      EXPECT_EQ(names(records(site())), ownCalls) << "the page's own calls alone were answered";
      nav_->popToRootViewControllerAnimated(false);
    }
  }
  ad.stop();
}

// The page itself is sent on where no page loads from, as the screen's first load and by a link of a page
// already shown: nothing runs, and the load ends as a failed one, retry and all, instead of loading forever.
TEST_F(HVWebViewControllerTest, APageSentOnToTheAppsSchemeEndsItsLoadAsFailed) {
  const auto moved = [this](const std::string& to) {
    return site().baseUrl() + "/web/moved?to=" + hv::stringByURLEncodingStringParameter(to);
  };
  hvtest::logInDemoMember(site(), 2);
  for (const char* to : {"tessaly://onLogout", "mailto:tea@example.org"}) {
    SCOPED_TRACE(to);
    site().clearRequests();
    auto page = std::make_shared<hv::HVWebViewController>(moved(to));
    page->setNeedBackBtn(true);
    nav_->pushViewController(page, false);
    auto* component = page->webAppComponentView();
    const auto failed = [&] { return component->indicatorView()->indicatorType() == hv::HVIndicatorView::Failed; };
    ASSERT_TRUE(pumpUntil(failed, std::chrono::seconds(20))) << "the first load fails";
    EXPECT_FALSE(component->webView()->isLoading());
    site().clearRequests();
    ui::testing::tap(component->indicatorView()->retryButton());
    EXPECT_TRUE(
        pumpUntil([&] { return !site().requestsTo("/web/moved").empty() && failed(); }, std::chrono::seconds(20)))
        << "the retry asks again and fails again";
    nav_->popToRootViewControllerAnimated(false);
  }

  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  auto* component = page->webAppComponentView();
  auto* web = component->webView();
  const std::string opens =
      "tessaly://urlRequest?" + hv::stringByURLEncodingStringParameter(site().baseUrl() + "/web/next.html");
  web->evaluateJavaScript("location.href = '" + moved(opens) + "'", nullptr);
  EXPECT_TRUE(pumpUntil([&] { return component->indicatorView()->indicatorType() == hv::HVIndicatorView::Failed; },
                        std::chrono::seconds(20)))
      << "a link's load fails over the page shown";
  EXPECT_FALSE(web->isLoading());
  EXPECT_TRUE(web->currentURL().ends_with("/web/bridge.html"));
  ui::testing::advanceTime(1);
  ui::testing::pumpEvents();
  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty()) << "still logged in";
  EXPECT_EQ(nav_->topViewController(), page.get()) << "no browser screen pushed";

  web->evaluateJavaScript("location.href = '" + moved(site().baseUrl() + "/web/returnmobileview") + "'", nullptr);
  EXPECT_TRUE(
      pumpUntil([&] { return nav_->topViewController() != page.get() && !web->isLoading(); }, std::chrono::seconds(20)))
      << "a redirect the screen refuses closes it, and its load ends";
}

// A page under another screen runs no action: a close asked while its composer is open leaves the composer.
TEST_F(HVWebViewControllerTest, APageUnderAnotherScreenRunsNothingAndClosesOnlyItself) {
  recordRoute<hv::route::Publish>("NewPublishViewController");
  hvtest::logInDemoMember(site(), 2);
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  auto* web = page->webAppComponentView()->webView();
  ASSERT_TRUE(waitForRecord(site(), "ready"));
  // Lines may come from any thread.
  auto refused = std::make_shared<std::atomic<int>>(0);
  hv::HVLog::setSinkForTesting([refused](const std::string& line) {
    if (line.find("not on screen") != std::string::npos) ++*refused;
  });
  web->evaluateJavaScript("TessalyJavascriptBridge.send('tessaly://replyTopic?12&34&5');"
                          "TessalyJavascriptBridge.send('tessaly://closeActivity');"
                          "TessalyJavascriptBridge.send('tessaly://onLogout');",
                          nullptr);
  const bool bothRefused = pumpUntil([&] { return *refused >= 2; }, std::chrono::seconds(20));
  clickLink(web, "close");
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(500));
  ui::testing::advanceTime(1);
  hv::HVLog::setSinkForTesting(nullptr);
  EXPECT_TRUE(bothRefused);
  EXPECT_EQ(topRouteName(), "NewPublishViewController") << "the composer over the page stays";
  EXPECT_FALSE(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("").empty());

  nav_->popViewControllerAnimated(false);
  ASSERT_EQ(nav_->topViewController(), page.get());
  web->evaluateJavaScript("TessalyJavascriptBridge.send('tessaly://closeActivity')", nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    ui::testing::advanceTime(0.1);
    return nav_->topViewController() != page.get();
  }, std::chrono::seconds(20))) << "on screen again, the page closes its own screen";
}

TEST_F(HVWebViewControllerTest, BackWalksThePagesHistoryShowsCloseThenPops) {
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  auto* web = page->webAppComponentView()->webView();
  EXPECT_TRUE(page->closeBtn()->isHidden());
  clickLink(web, "inquery");
  ASSERT_TRUE(waitForLoad(web, "/web/next.html?go=tessaly://scan")) << "a bridge address in a query loads";
  EXPECT_EQ(nav_->topViewController(), page.get());
  EXPECT_EQ(page->nameLable()->text(), "第二页");
  page->doGoBack();
  ASSERT_TRUE(waitForLoad(web, "/web/bridge.html"));
  EXPECT_FALSE(page->closeBtn()->isHidden());
  page->doGoBack();
  ui::testing::advanceTime(1);
  EXPECT_NE(nav_->topViewController(), page.get()) << "back on the first page pops the screen";
}

// The page's keys go to its document, as after a click into it.

// The engine learns of the focus a moment later; a key before that never reaches the page.
bool focusPage(ui::WebView* web) {
  for (auto* child : web->findChildren<QWidget*>()) {
    if (child->focusProxy()) child->setFocus();
  }
  pageValue(web, "window.shifts = 0; document.addEventListener('keydown', e => {"
                 " if (e.key === 'Shift') ++window.shifts; }); 1");
  return ui::testing::pumpUntil([&] {
    ui::testing::pressKey(Qt::Key_Shift);
    return pageValue(web, "window.shifts") != "0";
  }, std::chrono::seconds(10));
}

// Counts the Escapes the engine hands back to the window, which takes them for the back key.
class EscapesAtTheWindow : public QObject {
 public:
  EscapesAtTheWindow() { ui::Window::keyWindow()->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++count;
    return false;
  }
};

// A page that takes Escape has it, unless a sheet is in front of it; a key the page leaves goes back.
TEST_F(HVWebViewControllerTest, APageHasTheBackKeysItTakesAndASheetOverItClosesFirst) {
  hvtest::installSocialApps(true);
  auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
  auto* web = page->webAppComponentView()->webView();
  pageValue(web, "window.escapes = 0; document.addEventListener('keydown', e => {"
                 " if (e.key === 'Escape') { ++window.escapes; e.preventDefault(); } }); 1");
  for (const auto modifiers : {Qt::NoModifier, Qt::AltModifier}) {
    SCOPED_TRACE(modifiers ? "Alt+Left" : "Escape");
    ASSERT_TRUE(focusPage(web)) << "as after a click into the page, before the sheet opens over it";
    page->doSelectedMore();
    ui::testing::tap(ui::testing::findViewWithText(page->selectChoiceListView(), hv::HVLocalizedString("webView_go_share")));
    ASSERT_TRUE(ui::testing::pumpUntil([] { return hvtest::shownShareGrid(); }));
    ASSERT_TRUE(ui::testing::pressKey(modifiers ? Qt::Key_Left : Qt::Key_Escape, modifiers));
    ui::testing::advanceTime(1);
    EXPECT_FALSE(hvtest::shownShareGrid()) << "the sheet closes";
    EXPECT_EQ(nav_->topViewController(), page.get());
  }
  // The page hears a key pressed after the back keys, so whatever of them reached it came before.
  ASSERT_TRUE(focusPage(web));
  EXPECT_EQ(pageValue(web, "window.escapes"), "0") << "the page under the sheet heard nothing";
  EscapesAtTheWindow atTheWindow;
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Escape));
  EXPECT_TRUE(ui::testing::pumpUntil([&] { return pageValue(web, "window.escapes") == "1"; }, std::chrono::seconds(10)));
  ui::testing::advanceTime(1);
  EXPECT_EQ(nav_->topViewController(), page.get()) << "the page took Escape";
  ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Left, Qt::AltModifier));
  EXPECT_TRUE(ui::testing::pumpUntil([&] {
    ui::testing::advanceTime(0.1);
    return nav_->topViewController() != page.get();
  }, std::chrono::seconds(10))) << "it left Alt+Left: the screen goes back";
  EXPECT_EQ(atTheWindow.count, 0) << "the Escape before it stayed with the page";
}

// Escape as a desktop's keyboard sends it: its control character as text, and a quick tap releases it within
// the millisecond it was pressed.
void tapEscapeAsTheDesktopDoes() {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, 9, 0xff1b, 0, QString(QChar(0x1b)));
    key.setTimestamp(1000);
    QApplication::sendEvent(focused, &key);
  }
}

// An Escape the focused page prevents stays with it; one it only listens to goes back, as Alt+Left does. The
// engine hands back the keys a page leaves in the order they came: after a prevented Escape, an Alt+Left the
// page leaves goes back, and by then the Escape would have come back before it.
TEST_F(HVWebViewControllerTest, AnEscapeTheFocusedPageLeavesGoesBack) {
  for (const bool prevents : {true, false}) {
    SCOPED_TRACE(prevents ? "prevented" : "left");
    auto page = openBrowser(site().baseUrl() + "/web/bridge.html");
    auto* web = page->webAppComponentView()->webView();
    pageValue(web, std::string("window.escapes = 0; document.addEventListener('keydown', e => {"
                               " if (e.key === 'Escape') { ++window.escapes; ") +
                       (prevents ? "e.preventDefault(); " : "") + "} }); 1");
    ASSERT_TRUE(focusPage(web));
    EscapesAtTheWindow atTheWindow;
    tapEscapeAsTheDesktopDoes();
    EXPECT_TRUE(ui::testing::pumpUntil([&] { return pageValue(web, "window.escapes") == "1"; }, std::chrono::seconds(10)))
        << "the page has it first";
    if (prevents) {
      ASSERT_TRUE(ui::testing::pressKey(Qt::Key_Left, Qt::AltModifier));
    }
    EXPECT_TRUE(ui::testing::pumpUntil([&] {
      ui::testing::advanceTime(0.1);
      return nav_->topViewController() != page.get();
    }, std::chrono::seconds(10)));
    EXPECT_EQ(atTheWindow.count, prevents ? 0 : 1);
  }
}

TEST_F(HVWebViewControllerTest, ReturnMobileViewClosesAndAMailLinkIsRefused) {
  auto page = openBrowser(site().baseUrl() + "/web/notitle.html");
  EXPECT_EQ(page->nameLable()->text(), hv::HVPackageInfo::displayName().value_or(""))
      << "a page without a title keeps the first name";
  auto* web = page->webAppComponentView()->webView();
  clickLink(web, "mail");
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(web->currentURL().ends_with("/web/notitle.html"));
  EXPECT_EQ(page->webAppComponentView()->indicatorView()->indicatorType(), hv::HVIndicatorView::Hidden)
      << "a refused navigation is no failed load";
  clickLink(web, "close");
  ASSERT_TRUE(pumpUntil([&] { return nav_->topViewController() != page.get(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(site().requestsTo("/web/returnmobileview").empty());
}

TEST_F(HVWebViewControllerTest, OnlyAMicroSitePageGetsTheDevicesPositionAfterItsAddress) {
  const auto settings = hv::HVJavascriptBridgeSettings::fromResources();
  const std::string host = settings.microSiteHost;
  ASSERT_FALSE(host.empty());
  hv::HVDeviceIdentity::sharedInstance().setPosition(121.47, 31.23);
  const std::string at = "longitude=121.470000&latitude=31.230000";
  struct Case {
    std::string redirect, formed;
  };
  const std::vector<Case> cases{
      {host + "/p", "http://" + host + "/p?" + at},
      {"https://" + host + "/p?a=1", "https://" + host + "/p?a=1&" + at},
      {"http://shop." + host + "/", "http://shop." + host + "/?" + at},
      {"http://" + host + ".evil.test/p", "http://" + host + ".evil.test/p"},
      {"http://evil.test/" + host, "http://evil.test/" + host},
      {"https://x.test/?next=http://" + host, "https://x.test/?next=http://" + host},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hv::HVWebAppComponentView::formedAddress(c.redirect, settings), c.formed) << c.redirect;
  }
  hv::HVDeviceIdentity::sharedInstance().resetForTesting();
}

TEST_F(HVWebViewControllerTest, ARedirectIsFormedAndRetryLoadsItOrReloads) {
  const auto settings = hv::HVJavascriptBridgeSettings::fromResources();
  EXPECT_EQ(hv::HVWebAppComponentView::formedAddress("127.0.0.1/a|b", settings), "http://127.0.0.1/a%7Cb");
  EXPECT_EQ(hv::HVWebAppComponentView::formedAddress("https://x.test/", settings), "https://x.test/");
  EXPECT_EQ(hv::HVWebAppComponentView::formedAddress("micro.holvan.example/p", settings), "http://micro.holvan.example/p")
      << "no position stored, none sent";

  site().inject("/web/bridge.html", {.dropConnection = true, .times = 1});
  auto page = std::make_shared<hv::HVWebViewController>(site().baseUrl() + "/web/bridge.html");
  nav_->pushViewController(page, false);
  auto* component = page->webAppComponentView();
  ASSERT_TRUE(pumpUntil([&] { return component->indicatorView()->indicatorType() == hv::HVIndicatorView::Failed; },
                        std::chrono::seconds(20)));
  ui::testing::tap(component->indicatorView()->retryButton());
  ASSERT_TRUE(waitForRecord(site(), "ready")) << "the retry loads the address again";
  EXPECT_EQ(component->indicatorView()->indicatorType(), hv::HVIndicatorView::Hidden);
  site().clearRequests();
  site().inject("/web/bridge.html", {.dropConnection = true, .times = 1});
  component->webView()->reload();
  ASSERT_TRUE(pumpUntil([&] { return component->indicatorView()->indicatorType() == hv::HVIndicatorView::Failed; },
                        std::chrono::seconds(20)));
  ui::testing::tap(component->indicatorView()->retryButton());
  ASSERT_TRUE(waitForRecord(site(), "ready")) << "after a load the retry reloads the page";
}

// A web app built off screen (the tab of one not chosen yet) makes no page, which would start the engine;
// on screen it makes its page, once the engine it warms has started, and loads the address it was given.
TEST_F(HVWebViewControllerTest, AWebAppMakesItsPageOnlyOnceOnScreen) {
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->redirect = site().baseUrl() + "/web/panels.html";
  auto component = std::make_unique<hv::HVWebAppComponentView>(ui::Rect{0, 0, 320, 480});
  component->setComponetElement(element);
  ui::WebView* web = component->webView();
  EXPECT_FALSE(web->hasPage());
  EXPECT_TRUE(web->isLoading()) << "the load waits for the page";
  auto* shown = component.release();
  nav_->view()->addSubview(shown);
  EXPECT_TRUE(pumpUntil([&] { return web->hasPage(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(waitForLoad(web, "/web/panels.html"));
  shown->removeFromSuperview();
  delete shown;
}

// A caller waiting for the page asked for never runs in the empty one before it: the load counts from the ask.
TEST_F(HVWebViewControllerTest, APageAskedForIsLoadingUntilItsScriptsHaveRun) {
  auto page = std::make_shared<hv::HVWebViewController>(site().baseUrl() + "/web/panels.html");
  nav_->pushViewController(page, false);
  auto* web = page->webAppComponentView()->webView();
  EXPECT_TRUE(web->isLoading());
  ASSERT_TRUE(waitForLoad(web, "/web/panels.html"));
  std::string type;
  web->evaluateJavaScript("typeof ask", [&type](const std::string& answer) { type = answer; });
  ASSERT_TRUE(pumpUntil([&type] { return !type.empty(); }));
  EXPECT_EQ(type, "function");

  web->loadRequest("mailto:tea@example.org");
  EXPECT_FALSE(web->isLoading()) << "an address no page loads from is no load";
}

TEST_F(HVWebViewControllerTest, AConfirmAnswersThePageAndTheMenuCopiesTheAddress) {
  ui::testing::AlertSink sink;
  auto page = openBrowser(site().baseUrl() + "/web/panels.html");
  // The confirm waits in a loop of its own: the answer is posted into it until its panel is there.
  const auto live = std::make_shared<bool>(true);
  struct EndOfTest {
    std::shared_ptr<bool> live;
    ~EndOfTest() { *live = false; }
  } endOfTest{live};
  std::function<void()> answerWhenShown = [&, live] {
    if (*live && !sink.answer(hv::HVLocalizedString("HV_AlertSureButtonTitle")))
      hv::MainThread::instance().post(answerWhenShown);
  };
  hv::MainThread::instance().post(answerWhenShown);
  clickLink(page->webAppComponentView()->webView(), "ask");
  ASSERT_TRUE(waitForRecord(site(), "confirm"));
  EXPECT_EQ(records(site())[0].payload["answer"], true);

  page->doSelectedMore();
  ui::testing::tap(ui::testing::findViewWithText(page->selectChoiceListView(), hv::HVLocalizedString("webView_copy_link")));
  EXPECT_EQ(ui::Pasteboard::general().string(), site().baseUrl() + "/web/panels.html");
  EXPECT_EQ(sink.toasts().back(), std::make_pair(hv::HVLocalizedString("webView_copy_seccess"), 1.5));
}

TEST_F(HVWebViewControllerTest, PageButtonsFollowTheirDescriptions) {
  auto page = std::make_shared<hv::HVWebViewController>("about:blank");
  nav_->pushViewController(page, false);
  const double width = page->view()->width();
  struct Case {
    const char* name;
    const char* description;  // not JSON: nothing changes
    bool button1, button2, more;
  };
  const Case cases[] = {
      {"button1 wins over more", R"({"button1":{"type":"scan"},"more":[{"name":"a","value":"copy"}]})", true, false,
       false},
      {"button2 alone keeps button1 and hides more", R"({"button2":{"type":"refresh"}})", true, true, false},
      {"a more list removes button1", R"({"more":[{"name":"复制","value":"copy"},{"name":"复制","value":"share"}]})",
       false, true, true},
      {"not JSON changes nothing", "{button1", false, true, true},
      {"a number board id", R"({"button1":{"type":"fasttext","boardId":7,"boardName":"灌水","isTitle":"1"}})", true,
       true, false},
  };
  for (const auto& c : cases) {
    page->loadTopBarButton(hv::parseJson(c.description));
    EXPECT_EQ(page->btn1() != nullptr, c.button1) << c.name;
    EXPECT_EQ(page->btn2() != nullptr, c.button2) << c.name;
    EXPECT_EQ(!page->moreBtn()->isHidden(), c.more) << c.name;
  }
  EXPECT_DOUBLE_EQ(page->btn1()->frame().x(), width - 44);
  EXPECT_DOUBLE_EQ(page->btn2()->frame().x(), width - 88);
  const auto model = hv::myModel(*page->btn1());
  ASSERT_TRUE(model && model->extParams);
  EXPECT_EQ(model->extParams->fastpostForumIds.at(0).fid, "7");
  EXPECT_TRUE(model->extParams->isShowTopicTitle);

  ui::testing::tap(ui::testing::findView<ui::Button>(page->btn1()));
  ASSERT_TRUE(pumpUntil([&] { return nav_->topViewController() != page.get(); }));
  EXPECT_NE(dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController()), nullptr)
      << "logged out, the quick post opens the login page";
}

}  // namespace
