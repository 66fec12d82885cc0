/*
 * Drives the ad view, the shared ad manager and the landing page against the local site, or
 * against replies given directly to the manager. A test loads the ads, fixes the random draws,
 * places a view and then checks the chosen ads, the layout, the requests the site received and the
 * addresses opened. Delays and refreshes run on the test clock, while network answers and web
 * pages need the real loop to be pumped. The web tests also check when the browser engine starts,
 * which happens once in a process, so those return early unless they run alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <memory>

#include "KitTest.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "kit/TSLADView.h"
#include "kit/TSLADWebViewController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"
#include "platform/WebView.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "support/HelperProcess.h"

namespace {

using hv::TSLADView;

// Adds helpers that place an ad view, read which ads it got and let delayed tracking finish. Tests
// set randoms before placing a view, since the choice of ad is made while the view is asked for
// its position.
class TSLADViewTest : public kittest::KitTest {
 protected:
  // An ad view placed in the root screen at the given frame, asking for its position.
  TSLADView* adView(int position, ui::Rect frame = {0, 0, 320, 0}, std::optional<std::string> tag = std::nullopt,
                    int style = 0) {
    auto* view = new TSLADView(root);
    // The frame must be set before the ad is asked for: its width sizes the ad, and a height
    // already there is kept, with the ad placed below it.
    view->setFrame(frame);
    root->view()->addSubview(view);
    view->showAdWithPosition(position, style, tag);
    return view;
  }
  std::vector<std::int64_t> aids(const TSLADView* view) {
    std::vector<std::int64_t> ids;
    // A view never asked and a view with no ad both give an empty list here, so a test that must
    // tell them apart reads adArray() itself.
    if (view->adArray()) {
      for (const auto& ad : *view->adArray()) ids.push_back(ad->aid);
    }
    return ids;
  }
  // Lets the delayed tracking calls run and their requests finish.
  void settleTracking(double seconds) {
    // The clock moves first because the delayed calls put their requests in the queue only when
    // they run. Waiting on the queue before that would find nothing to wait for.
    ui::testing::advanceTime(seconds);
    hv::TSLADManager::sharedInstance().queue().waitUntilAllOperationsAreFinished();
  }
};

TEST_F(TSLADViewTest, ALongImageIn320PointsIs50HighAndLoadsItsSizeVariant) {
  startAds();
  auto* view = adView(hv::kkADPositionTopicListTop);
  EXPECT_EQ(aids(view), (std::vector<std::int64_t>{301}));
  EXPECT_FALSE(view->isHidden());
  EXPECT_DOUBLE_EQ(view->height(), 50);
  // The request's path carries the size of the place, 320x50, after the image's own name.
  EXPECT_TRUE(pumpUntil([&] { return hits("/kit/ad/ad301.png.320x50.png") == 1; }));

  auto* below = adView(hv::kkADPositionTopicListTop, {0, 0, 320, 40});
  // The 40 points already there are kept, a gap of 5 follows and the image takes 50: 40 + 5 + 50 =
  // 95, with the image's container starting at 45.
  EXPECT_DOUBLE_EQ(below->height(), 95);
  const auto images = ui::testing::findViews<ui::ImageView>(below);
  ASSERT_FALSE(images.empty());
  EXPECT_DOUBLE_EQ(images.front()->superview()->y(), 45);
}

TEST_F(TSLADViewTest, TwoViewsOfOneAdReportEachShowTrackOnceAfterItsDelay) {
  startAds();
  adView(hv::kkADPositionTopicListTop);
  adView(hv::kkADPositionTopicListTop);
  settleTracking(0);
  // hits() compares the end of the query, so "ev=show" does not count "ev=show3" and the two
  // reports can be checked apart.
  EXPECT_TRUE(pumpUntil([&] { return hits("/clientapi/m/track.do", "aid=301&ev=show") == 1; }));
  EXPECT_EQ(hits("/clientapi/m/track.do", "ev=show3"), 0u);
  settleTracking(3);
  EXPECT_TRUE(pumpUntil([&] { return hits("/clientapi/m/track.do", "ev=show3") == 1; }));
  // Ten more seconds give a repeated report time to appear, so the counts of 1 below mean once in
  // all, not once so far.
  settleTracking(10);
  EXPECT_EQ(hits("/clientapi/m/track.do", "ev=show"), 1u);
  EXPECT_EQ(hits("/clientapi/m/track.do", "ev=show3"), 1u);
  EXPECT_EQ(hits("/clientapi/m/track.do", "ev=click"), 0u);
}

TEST_F(TSLADViewTest, ATapConsumesTheAdUntilTheRefreshAndOpensItsClickLink) {
  startAds();
  auto* view = adView(hv::kkADPositionTopicListTop);
  ui::testing::tap(ui::testing::findView<ui::Button>(view));
  ui::testing::advanceTime(1);
  auto* landing = dynamic_cast<hv::TSLADWebViewController*>(root->presentedViewController());
  ASSERT_NE(landing, nullptr);
  // This address has its own "?" and "&", so the click link must carry it escaped. Unescaped, its
  // "aid" would be read as a parameter of the outer link.
  const std::string du = site().baseUrl() + "/kit/page/land.html?from=ad&aid=301";
  EXPECT_NE(landing->url().find("clientapi/m/linkAd.do?"), std::string::npos);
  EXPECT_NE(landing->url().find("&du=" + hv::stringByURLEncodingStringParameter(du) + "&aid=301&po=0&"),
            std::string::npos)
      << landing->url();
  settleTracking(0);
  EXPECT_TRUE(pumpUntil([&] { return hits("/clientapi/m/track.do", "aid=301&ev=click") == 1; }));

  EXPECT_TRUE(adView(hv::kkADPositionTopicListTop)->isHidden()) << "consumed until the refresh";
  ui::testing::advanceTime(30 * 60);
  // The first request came from startAds(), the second from the refresh after 30 minutes.
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("/clientapi/m/getAd.do").size() == 2; }));
  // The site notes a request before the manager has handled the reply. The queue and then the loop
  // must finish, or the next view could still be served from the old list.
  hv::TSLADManager::sharedInstance().queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(aids(adView(hv::kkADPositionTopicListTop)), (std::vector<std::int64_t>{301}));
}

TEST_F(TSLADViewTest, ANoAdAnswerHidesOnlyTheViewsOfItsPosition) {
  startAds();
  auto* shown = adView(hv::kkADPositionTopicListTop);
  // This view is in the tree but is never asked for a position. It must stay visible and without
  // an ad array when the other view's position turns out to have no ad.
  auto* waiting = new TSLADView(root);
  root->view()->addSubview(waiting);
  auto* none = adView(8107);  // listed only for display type 3, which no rule serves
  EXPECT_TRUE(none->isHidden());
  // Asked without success, a view holds an empty array; a view never asked holds none.
  EXPECT_FALSE(none->adArray()->size());
  EXPECT_FALSE(shown->isHidden());
  EXPECT_FALSE(waiting->isHidden());
  EXPECT_FALSE(waiting->adArray());
}

TEST_F(TSLADViewTest, ShortTextsShareOneRowAndNeedDistinctGroups) {
  startAds();
  // The two draws pick the two texts of the row: 0 gives 201 and 1 gives 202.
  randoms = {0, 1};
  auto* pair = adView(8099);
  EXPECT_EQ(aids(pair), (std::vector<std::int64_t>{201, 202}));
  const auto buttons = ui::testing::findViews<ui::Button>(pair);
  ASSERT_EQ(buttons.size(), 2u);
  // Two texts split the 320 points evenly, so the second starts at 160, and one row is 35 high.
  EXPECT_DOUBLE_EQ(buttons[0]->width(), 160);
  EXPECT_DOUBLE_EQ(buttons[1]->x(), 160);
  EXPECT_DOUBLE_EQ(pair->height(), 35);
  randoms = {0, 3};  // 201 and 204 share a group
  // The counter runs on when the list is replaced, so it is set back to make the new draws start
  // with 0 and not at some later place in the list.
  drawn = 0;
  // Two texts of one group cannot fill the row, and the view is hidden rather than shown with a
  // single text.
  EXPECT_TRUE(adView(8099)->isHidden());
}

TEST_F(TSLADViewTest, ATagKeepsItsAdsAcrossAClickAndARefresh) {
  startAds();
  randoms = {1};  // big-image lists, which a click consumes
  auto* first = adView(hv::kkADPositionTopicListItem, {0, 0, 320, 0}, "row-3");
  ASSERT_EQ(aids(first).size(), 1u);
  const auto aid = aids(first).front();
  // Consumes the ad directly in the manager, without a tap, so no landing page is opened on the
  // way.
  hv::TSLADManager::sharedInstance().consumedAdWithAid(aid);
  // A new view with the same tag gets the same ad although it is consumed: the choice is
  // remembered by tag and not by view.
  EXPECT_EQ(aids(adView(hv::kkADPositionTopicListItem, {0, 0, 320, 0}, "row-3")), aids(first));
  // A new tag has no remembered choice and must draw again. The draw is still 1, but the consumed
  // ad is out of the running. An empty result would also pass here.
  EXPECT_NE(aids(adView(hv::kkADPositionTopicListItem, {0, 0, 320, 0}, "row-4")), aids(first));
  ui::testing::advanceTime(30 * 60);
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("/clientapi/m/getAd.do").size() == 2; }));
  hv::TSLADManager::sharedInstance().queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(aids(adView(hv::kkADPositionTopicListItem, {0, 0, 320, 0}, "row-3")), aids(first));
}

TEST_F(TSLADViewTest, ASearchAdCallsOnlyAfterTheMemberAgreesToTheNumberShown) {
  startAds();
  // The sink must exist before the tap so that it catches the panel and can answer it.
  ui::testing::AlertSink alerts;
  auto* view = adView(hv::kkADPositionSearch);
  EXPECT_EQ(aids(view), (std::vector<std::int64_t>{1301}));
  EXPECT_DOUBLE_EQ(view->height(), 104);
  ui::View* call = ui::testing::findViewWithText(view, "拨打电话");
  ASSERT_NE(call, nullptr);
  EXPECT_DOUBLE_EQ(call->x(), 160);
  ui::testing::tap(call);
  ASSERT_NE(alerts.openPanel(), nullptr);
  // The panel shows the number with its spaces, while the address opened after the answer has them
  // removed.
  EXPECT_EQ(alerts.openPanel()->title(), "010 6552 1234");
  EXPECT_TRUE(opened.empty()) << "nothing is dialled before the answer";
  alerts.answer("拨打电话");
  EXPECT_EQ(opened, (std::vector<std::string>{"tel:01065521234"}));

  // Cleared so that the next comparison sees only the download's address and not the call before
  // it.
  opened.clear();
  ui::testing::tap(ui::testing::findViewWithText(view, "下载"));
  EXPECT_EQ(opened, (std::vector<std::string>{site().baseUrl() + "/kit/page/land.html?from=ad&aid=1301"}));
}

TEST_F(TSLADViewTest, ADownloadAdOpensOnlyAWebAddressInTheBrowser) {
  startAds();
  auto* link = adView(8104);  // one link text
  ASSERT_EQ(aids(link), (std::vector<std::int64_t>{1101}));
  ui::testing::tap(ui::testing::findView<ui::Button>(link));
  EXPECT_EQ(opened, (std::vector<std::string>{site().baseUrl() + "/kit/page/download.html?ch=ad"}));
  // The address goes to the application's opener, and no landing page is presented over the root.
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(TSLADViewTest, WithTheSiteDownAtFirstStartNoViewShowsAnAd) {
  // The site stops before the manager starts, so even the first request fails and there is no
  // earlier list to fall back on.
  site().stop();
  auto& manager = hv::TSLADManager::sharedInstance();
  manager.startWithAppKey("Hq7bDemoSite2", "1", 0);
  manager.queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_TRUE(adView(hv::kkADPositionTopicListTop)->isHidden());
  EXPECT_TRUE(manager.adModelList().empty());
}

TEST_F(TSLADViewTest, TheRefreshCycleIsKeptWithinFiveMinutesAndADay) {
  struct Case {
    int cycle;
    double seconds;
  };
  // Cycles are in minutes: 1 gives 60 seconds and 30 gives 1800. Zero and negative cycles give
  // 300, which is a default and not a lower bound. 100000 minutes would be 6000000 seconds and is
  // cut to a day, 86400.
  for (const auto& c : {Case{-3, 300}, Case{0, 300}, Case{1, 60}, Case{30, 1800}, Case{100000, 86400}}) {
    EXPECT_DOUBLE_EQ(hv::TSLADManager::refreshDelayForCycle(c.cycle), c.seconds) << c.cycle;
  }
}

TEST_F(TSLADViewTest, TestRepliesGiveAnAdItsHeightWithoutTheServer) {
  // The first reply lists the positions by display type, the second holds the ads. Here position
  // 8108 is listed for type 1, and the one ad has that type.
  hv::TSLADManager::sharedInstance().loadRepliesForTesting(
      R"({"rs":1,"dt1":"8108"})", R"({"rs":1,"polist":[{"list":[{"aid":7,"dt":1,"gt":2,"tx":"一行字"}]}]})");
  randoms = {1};
  auto* view = adView(hv::kkADPositionTopicListItem, {0, 0, 320, 0}, "row-1");
  EXPECT_DOUBLE_EQ(view->height(), 35);
  EXPECT_NE(ui::testing::findViewWithText(view, "一行字"), nullptr);
}

}  // namespace

namespace {

// Adds helpers for ads and landing pages that hold a web view. Page loads and script clicks finish
// on later turns of the loop, so tests pump before they check a result.
class TSLADWebTest : public TSLADViewTest {
 protected:
  ui::WebView* loadedWebView(ui::View* root) {
    ui::WebView* web = nullptr;
    EXPECT_TRUE(pumpUntil(
        [&] {
          // Looked up on each turn, as the web view may not exist yet. Not loading is not enough,
          // since that is also true before a load begins, so an address is required too. After a
          // timeout the result may be null or not loaded; callers check for null.
          web = ui::testing::findView<ui::WebView>(root);
          return web && !web->isLoading() && !web->currentURL().empty();
        },
        std::chrono::seconds(20)));
    return web;
  }
  // Clicks a link of the page as a member's tap would.
  void clickLink(ui::WebView* web, const std::string& id) {
    // The id goes into the script as it is, so it must hold no quote. The call does not wait for
    // the click's effect.
    web->evaluateJavaScript("document.getElementById('" + id + "').click()", nullptr);
  }
  hv::TSLADWebViewController* landing() {
    // Null both when nothing is presented and when something other than a landing page is.
    return dynamic_cast<hv::TSLADWebViewController*>(root->presentedViewController());
  }
  // A topic's web content ad of that page and ratio, in a view at that frame.
  TSLADView* webContentAd(const std::string& page, int ratio, ui::Rect frame) {
    // The page's address is put into the JSON unescaped, so it must hold no quote or backslash.
    // The replies are loaded directly, so startAds() is not needed.
    hv::TSLADManager::sharedInstance().loadRepliesForTesting(
        R"({"rs":1,"dt7":"8098"})", R"({"rs":1,"polist":[{"list":[{"aid":1601,"dt":16,"gt":2,"ratio":)" +
                                        std::to_string(ratio) + R"(,"adu":")" + page + R"("}]}]})");
    randoms = {2};
    return adView(hv::kkADPositionTopicContent, frame);
  }
};

TEST_F(TSLADWebTest, AWebAdOfRatio2Is150HighAndOnlyItsWebLinkOpensTheLandingPage) {
  const std::string page = site().baseUrl() + "/kit/page/web-content.html";
  auto* view = webContentAd(page, 2, {0, 0, 300, 0});
  ASSERT_NE(view->actionView(), nullptr);
  EXPECT_DOUBLE_EQ(view->actionView()->frame().height(), 150);
  // A gap of 5, the 150 of the ad and 1 more below it. Ratio 2 makes the ad half as high as its
  // 300 width.
  EXPECT_DOUBLE_EQ(view->height(), 5 + 150 + 1);
  auto* web = loadedWebView(view);
  ASSERT_NE(web, nullptr);
  // The web view is higher than the 150 points shown, so the ad's height must be read from the
  // action view and not from the web view.
  EXPECT_DOUBLE_EQ(web->height(), 480);

  // A script click carries no tap of its own, so the action view is tapped first, which sets
  // isClick.
  ui::testing::tap(view->actionView());
  EXPECT_TRUE(view->actionView()->isClick);
  clickLink(web, "other");
  // The condition never holds, so this pumps for the full 300 ms. Checked at once, the landing
  // page would be missing simply because the click had not been handled yet.
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(landing(), nullptr) << "a link that is not a web address opens nothing";

  ui::testing::tap(view->actionView());
  clickLink(web, "ad");
  ASSERT_TRUE(pumpUntil([&] { return landing() != nullptr; }, std::chrono::seconds(10)));
  EXPECT_EQ(landing()->url(), site().baseUrl() + "/kit/page/land.html?from=web");
  EXPECT_EQ(web->currentURL(), page) << "the ad's own page stays";
}

// A web ad sized where it is not shown (a row measured in a hidden place) costs no page; shown, it loads.
TEST_F(TSLADWebTest, AWebAdNotShownHasItsHeightButNoPageUntilItIsShown) {
  auto* shelf = new ui::View({0, 0, 300, 400});
  // Only the parent is hidden. The ad view itself is not, so the test shows that the places above
  // a view count as well.
  shelf->setHidden(true);
  root->view()->addSubview(shelf);
  hv::TSLADManager::sharedInstance().loadRepliesForTesting(
      R"({"rs":1,"dt7":"8098"})", R"({"rs":1,"polist":[{"list":[{"aid":1601,"dt":16,"gt":2,"ratio":2,"adu":")" +
                                      site().baseUrl() + R"(/kit/page/web-content.html"}]}]})");
  randoms = {2};
  auto* view = new TSLADView(root);
  view->setFrame({0, 0, 300, 0});
  shelf->addSubview(view);
  view->showAdWithPosition(hv::kkADPositionTopicContent);
  EXPECT_DOUBLE_EQ(view->height(), 5 + 150 + 1) << "the ad's declared ratio sizes it without its page";
  auto* web = ui::testing::findView<ui::WebView>(view);
  ASSERT_NE(web, nullptr);
  EXPECT_FALSE(web->hasPage());
  EXPECT_TRUE(web->isLoading()) << "its load is asked, so a caller waiting for the page keeps waiting";
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(hits("/kit/page/web-content.html"), 0u);

  shelf->setHidden(false);
  EXPECT_TRUE(pumpUntil([&] { return web->hasPage(); }, std::chrono::seconds(20)))
      << "made at once, or once the warmed engine has started";
  // The web view that waited is the one that gets the page; it is not replaced when the shelf is
  // shown.
  ASSERT_EQ(loadedWebView(view), web);
  EXPECT_EQ(web->currentURL(), site().baseUrl() + "/kit/page/web-content.html");
  // One request in all: the load asked for while hidden is not repeated when the page is made.
  EXPECT_EQ(hits("/kit/page/web-content.html"), 1u);
  EXPECT_DOUBLE_EQ(view->height(), 5 + 150 + 1);
  EXPECT_TRUE(pumpUntil([&] { return !ui::testing::drawsBlank(web); }, std::chrono::seconds(10)))
      << "the page made late is drawn";
}

// The engine starts for a page about to show: web ads made where they do not show (a row only measured, in no
// window, and one in a hidden place) leave it cold, and the first of them shown starts it and gets its page.
TEST_F(TSLADWebTest, WebAdsThatDoNotShowStartNoEngineAndTheFirstShownStartsIt) {
  // An engine loaded by an earlier test in the same process stays loaded, so a cold start can only
  // be checked alone. Otherwise the test passes without checking.
  if (!hvtest::runsAlone()) return;
  hv::TSLADManager::sharedInstance().loadRepliesForTesting(
      R"({"rs":1,"dt7":"8098"})", R"({"rs":1,"polist":[{"list":[{"aid":1601,"dt":16,"gt":2,"ratio":2,"adu":")" +
                                      site().baseUrl() + R"(/kit/page/web-content.html"}]}]})");
  randoms = {2};
  // This view joins no parent, so the test owns it. The hidden one below sits in the shelf.
  const auto measured = std::make_unique<TSLADView>(root);
  measured->setFrame({0, 0, 300, 0});
  measured->showAdWithPosition(hv::kkADPositionTopicContent);
  auto* shelf = new ui::View({0, 0, 300, 400});
  shelf->setHidden(true);
  root->view()->addSubview(shelf);
  auto* hidden = new TSLADView(root);
  hidden->setFrame({0, 0, 300, 0});
  shelf->addSubview(hidden);
  hidden->showAdWithPosition(hv::kkADPositionTopicContent);
  auto* measuredWeb = ui::testing::findView<ui::WebView>(measured.get());
  auto* web = ui::testing::findView<ui::WebView>(hidden);
  ASSERT_NE(measuredWeb, nullptr);
  ASSERT_NE(web, nullptr);

  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();  // a warmed engine is mapped by now
  // The wait is expected to run out: the engine must stay cold for the whole second.
  EXPECT_FALSE(pumpUntil(ui::WebView::isEngineLoaded, std::chrono::seconds(1))) << "started for ads nobody sees";

  shelf->setHidden(false);
  EXPECT_TRUE(pumpUntil([&] { return web->hasPage(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(ui::WebView::isEngineLoaded());
  ASSERT_EQ(loadedWebView(hidden), web);
  EXPECT_EQ(web->currentURL(), site().baseUrl() + "/kit/page/web-content.html");
  // Showing one ad gives a page to that ad alone; the measured one still has none although the
  // engine now runs.
  EXPECT_FALSE(measuredWeb->hasPage());
}

// The ads' user agent is the engine's own, read once the engine runs for a page: never loaded for it alone.
TEST_F(TSLADWebTest, StartingAdsLoadsNoEngineAndTheFirstPageGivesTheAdsTheEnginesAgent) {
  if (!hvtest::runsAlone()) return;
  startAds();
  const auto stored = [] {
    // A missing agent reads as empty text, so the check before the page loads also holds when
    // nothing was ever stored.
    return hv::HVUserDefaults::standardUserDefaults().stringForKey(hv::TSLADManager::kUserAgentKey).value_or("");
  };
  EXPECT_FALSE(ui::WebView::isEngineLoaded());
  EXPECT_EQ(stored(), "");

  auto* view = webContentAd(site().baseUrl() + "/kit/page/web-content.html", 2, {0, 0, 300, 0});
  // The agent is compared only after a page has loaded, as it is stored once the engine runs.
  ASSERT_NE(loadedWebView(view), nullptr);
  EXPECT_TRUE(ui::WebView::isEngineLoaded());
  EXPECT_NE(stored(), "");
  EXPECT_EQ(stored(), ui::WebView::engineUserAgent());
}

// What the engine and a view had when the view was first drawn on the screen after this was made.
class FirstFrame : public QObject {
 public:
  FirstFrame(ui::View& view, ui::WebView& web) : view_(view), web_(web) {
    // A filter on the application sees events before their targets do, so the state is taken just
    // before the view draws its first frame, and the view needs no hook of its own.
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~FirstFrame() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool seen = false;
  bool engineRan = false;
  bool pageMade = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first matching paint counts: later ones would overwrite the state of the first
    // frame. False is returned throughout, so the filter never holds an event back.
    if (seen || event->type() != QEvent::Paint || watched != &view_) return false;
    // A picture taken of a window that does not show yet is no frame on the screen.
    if (!view_.window()->windowHandle() || !view_.window()->windowHandle()->isExposed()) return false;
    seen = true;
    engineRan = ui::WebView::isEngineLoaded();
    pageMade = web_.hasPage();
    return false;
  }

 private:
  // Held by reference, so the view and its web view must outlive this object.
  ui::View& view_;
  ui::WebView& web_;
};

// The run's first web ad holds no screen's opening: the screen is drawn with the ad's place kept while the
// engine loads off the main thread, and the page comes on a later turn. The ads' requests never waited for the
// engine's agent, and carry it once the engine runs.
TEST_F(TSLADWebTest, AScreenShowingTheRunsFirstWebAdIsDrawnBeforeTheEngineStarts) {
  if (!hvtest::runsAlone()) return;
  startAds();  // an even draw gives a list's slot the site's web ad
  auto screen = std::make_shared<ui::ViewController>();
  auto* view = new TSLADView(root);
  view->setFrame({0, 0, 320, 0});
  screen->view()->addSubview(view);
  view->showAdWithPosition(hv::kkADPositionTopicListItem, "row-1");
  ASSERT_EQ(aids(view), (std::vector<std::int64_t>{1501}));
  auto* web = ui::testing::findView<ui::WebView>(view);
  ASSERT_NE(web, nullptr);

  // Made before the screen is presented, as the first paint could otherwise pass unseen.
  FirstFrame frame(*view, *web);
  root->presentViewController(screen, false);
  ASSERT_TRUE(pumpUntil([&] { return frame.seen; })) << "the screen was never drawn";
  EXPECT_FALSE(frame.engineRan) << "the engine started inside the screen's opening";
  EXPECT_FALSE(frame.pageMade);
  // The web ad takes half the width, 160, and the gap is 5, so the view is 165 high before a page
  // exists.
  EXPECT_DOUBLE_EQ(view->height(), 320 / 2 + 5) << "the ad's place is kept for its page";

  ASSERT_EQ(loadedWebView(view), web) << "the page comes once the engine runs";
  EXPECT_TRUE(ui::WebView::isEngineLoaded());
  EXPECT_EQ(web->currentURL(), site().baseUrl() + "/kit/page/web-list.html");
  EXPECT_TRUE(pumpUntil([&] { return !ui::testing::drawsBlank(web); }, std::chrono::seconds(10)));

  const auto agent = hv::HVUserDefaults::standardUserDefaults().stringForKey(hv::TSLADManager::kUserAgentKey);
  ASSERT_TRUE(agent);
  EXPECT_EQ(*agent, ui::WebView::engineUserAgent());
  // The first request went out before the engine had an agent to give, so the field is left out
  // and not sent empty.
  EXPECT_EQ(site().requestsTo("/clientapi/m/getAd.do").front().fields.count("usa"), 0u);
  ui::testing::advanceTime(30 * 60);  // the ad list's refresh
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("/clientapi/m/getAd.do").size() == 2; }));
  // The refresh is the second request, the first one sent after the engine ran, so it must carry
  // the stored agent.
  const auto refresh = site().requestsTo("/clientapi/m/getAd.do").back().fields;
  ASSERT_EQ(refresh.count("usa"), 1u);
  EXPECT_EQ(refresh.find("usa")->second, *agent);
}

TEST_F(TSLADWebTest, AWebAdInAnIndentedViewShowsItsPageFromTheLeftEdgeOfItsFrame) {
  auto* view = webContentAd(site().baseUrl() + "/kit/page/web-banner.html", 3, {10, 0, 300, 0});
  auto* web = loadedWebView(view);
  ASSERT_NE(web, nullptr);
  const ui::Rect shown = view->actionView()->frame();
  // The web view's bounds are turned into the ad view's coordinates to compare them with the
  // action view's frame. The indent of 10 belongs to the ad view's own frame and must not shift
  // the page inside it.
  const ui::Rect pageRect = web->convertRect(web->bounds(), view);
  EXPECT_DOUBLE_EQ(pageRect.x(), shown.x()) << "the page's first letters sit in the frame, not left of it";
  EXPECT_DOUBLE_EQ(pageRect.width(), shown.width());
}

TEST_F(TSLADWebTest, TheLandingPageCountsTheClickWalksBackAndCloses) {
  startAds();
  auto* view = adView(hv::kkADPositionTopicListTop);
  ui::testing::tap(ui::testing::findView<ui::Button>(view));
  ASSERT_NE(landing(), nullptr);
  // Shares ownership of the page, because the test still uses it while it is being closed and
  // after the root has let it go.
  auto page = std::static_pointer_cast<hv::TSLADWebViewController>(landing()->shared_from_this());
  ui::testing::advanceTime(1);
  auto* web = loadedWebView(page->view());
  ASSERT_NE(web, nullptr);
  // The load starts at the click link, which leads on to the ad's own page, so the test waits for
  // the final address and not just for a load to end.
  ASSERT_TRUE(pumpUntil([&] {
    return web->currentURL().find("/kit/page/land.html?from=ad&aid=301") != std::string::npos;
  })) << web->currentURL();
  const auto clicks = site().requestsTo("/clientapi/m/linkAd.do");
  ASSERT_EQ(clicks.size(), 1u);
  const auto fields = forumsite::queryParams(clicks.front().query);
  EXPECT_EQ(fields.find("aid")->second, "301");
  EXPECT_EQ(fields.find("po")->second, "0");
  EXPECT_EQ(fields.find("du")->second, site().baseUrl() + "/kit/page/land.html?from=ad&aid=301");
  // The close button stays hidden until the member has gone back once; it is checked again after
  // the first step.
  EXPECT_TRUE(page->closeBtn()->isHidden());

  clickLink(web, "mail");
  // The engine skips, going back, a page left by script without a member's gesture; a member's tap is one.
  web->loadRequest(site().baseUrl() + "/kit/page/land2.html");
  ASSERT_TRUE(pumpUntil([&] { return web->currentURL().ends_with("/kit/page/land2.html") && !web->isLoading(); },
                        std::chrono::seconds(10)));
  EXPECT_TRUE(opened.empty()) << "a mail link is refused, not handed on";
  ASSERT_TRUE(web->canGoBack());
  page->doGoBack();
  ASSERT_TRUE(pumpUntil([&] { return web->currentURL().ends_with("aid=301"); }, std::chrono::seconds(10)))
      << web->currentURL();
  EXPECT_FALSE(page->closeBtn()->isHidden());
  // Goes back until no history is left. Each step waits for its load, as canGoBack() is asked
  // again right after.
  while (web->canGoBack()) {
    page->doGoBack();
    pumpUntil([&] { return !web->isLoading(); });
  }
  // With nothing left to go back to, the same call closes the page instead.
  page->doGoBack();
  ui::testing::advanceTime(1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The engine reports the load before it has drawn the page; the picture of a loaded page shows it.
TEST_F(TSLADWebTest, ALoadedLandingPageIsDrawnAndItsBarCompletes) {
  auto page = std::make_shared<hv::TSLADWebViewController>(site().baseUrl() + "/kit/page/land.html");
  root->presentViewController(page, false);
  auto* web = loadedWebView(page->view());
  ASSERT_NE(web, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return page->currentProgress() == 1; }, std::chrono::seconds(10)))
      << "the page's script answers \"complete\"";
  // The bar is hidden and set back to zero width a little after the progress reaches 1, so the
  // clock is moved on before checking.
  ui::testing::advanceTime(0.5);
  EXPECT_TRUE(page->indicatorView()->isHidden());
  EXPECT_DOUBLE_EQ(page->indicatorView()->width(), 0);
  EXPECT_TRUE(pumpUntil([&] { return !ui::testing::drawsBlank(web); }, std::chrono::seconds(10)))
      << "the page's text is in the web view's picture";
}

TEST_F(TSLADWebTest, ProgressStepsWithLoadsInFlightAndNeverDividesByZero) {
  // An address that is not a web address starts no load, so the only loads counted are those
  // reported by hand below.
  auto page = std::make_shared<hv::TSLADWebViewController>("ftp://127.0.0.1/none");
  root->presentViewController(page, false);
  // Asking for the view builds it, and with it the web view that is passed to the calls below.
  page->view();
  // With no load counted yet, the update must leave the progress at 0.
  page->updateProgress();
  EXPECT_DOUBLE_EQ(page->currentProgress(), 0);
  page->webViewDidStartLoad(*page->webView());
  page->webViewDidStartLoad(*page->webView());
  EXPECT_DOUBLE_EQ(page->currentProgress(), 0.1);
  page->webViewDidFailLoad(*page->webView());
  // A failed load counts as ended. One of two adds half of what was left: 0.1 + 0.9 / 2 = 0.55.
  EXPECT_DOUBLE_EQ(page->currentProgress(), 0.55);
  EXPECT_TRUE(page->webView()->currentURL().empty()) << "only web addresses load";
}

}  // namespace

namespace {

TEST_F(TSLADViewTest, SquareModulesReachEveryObserverAndOnlyARealListIsPosted) {
  auto& manager = hv::TSLADManager::sharedInstance();
  manager.startWithAppKey("Hq7bDemoSite2", "1", 0);
  std::vector<std::size_t> heard;
  int other = 0;
  // The address of a local serves as each observer's key, and the same key removes it later.
  manager.addSquareObserver(&heard, [&heard](const hv::TSLSquareList& modules) { heard.push_back(modules.size()); });
  manager.addSquareObserver(&other, [&other](const hv::TSLSquareList&) { ++other; });
  manager.getSquareData();
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == 1; }));
  EXPECT_EQ(heard.front(), 5u);
  // Checked without another wait: one answer is delivered to both observers in the same turn.
  EXPECT_EQ(other, 1);
  manager.removeSquareObserver(&other);
  site().inject("/clientapi/m/getSquare.do", {.body = std::string(R"({"rs":0})")});
  manager.getSquareData();
  // A refusal gives no event to wait for, so the queue and the loop are emptied before checking
  // that nothing more was heard.
  manager.queue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(heard.size(), 1u);
  site().inject("/clientapi/m/getSquare.do", {.body = std::string(R"({"rs":1,"sdList":[]})")});
  manager.getSquareData();
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), 0u) << "an empty list is posted and clears the section; a refusal posts nothing";
  // Still 1, as this observer was removed before the empty list was posted.
  EXPECT_EQ(other, 1);
  const auto link = manager.getSquareLinkUrlWithMid(7105);
  EXPECT_TRUE(link.starts_with(site().baseUrl() + "/clientapi/m/linkModule.do?ak=Hq7bDemoSite2&uid=0&mid=7105&"));
  // The manager outlives this test's locals, and the callback refers to one of them, so it is
  // removed before they go.
  manager.removeSquareObserver(&heard);
}

}  // namespace

namespace {

// A closed landing page's view goes at the next turn of the loop, and its page may still report a load.
TEST_F(TSLADWebTest, AClosedLandingPageHearsNothingFromItsWebViewGoingLater) {
  auto page = std::make_shared<hv::TSLADWebViewController>(site().baseUrl() + "/kit/page/land.html");
  page->view();
  // A QPointer turns null when its object is deleted, so the test can tell whether the web view
  // outlived its controller.
  QPointer<ui::WebView> web = page->webView();
  page.reset();
  ASSERT_FALSE(web.isNull());
  // The delegate was the controller that is now gone. Left in place, a late load report would call
  // into a destroyed object.
  EXPECT_EQ(web->delegate(), nullptr);
}

}  // namespace
