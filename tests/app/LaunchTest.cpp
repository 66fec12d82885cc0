/*
 * Starts the client's app delegate against the local site and checks what a launch leaves behind:
 * the tabs, the layout in use, the first painted frame, the heartbeat and the quick publishing
 * menu. The fixture registers the screens afresh, launch() builds the delegate, and the tests then
 * move the app's clock by hand and pump events until the site's recorded requests or the views
 * show the result. The screen registry and the heartbeat helper are shared by the whole process,
 * so they are reset around each test, and a test that launches twice also drops the delegate and
 * resets the heartbeat between rounds. The checks of version order and of unregistered targets
 * need no launch.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWindow>
#include <QEvent>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "api/HVConfigService.h"
#include "app/AppDelegate.h"
#include "messages/HVHeartHelper.h"
#include "app/HVInitHelper.h"
#include "app/HVLoadingPageHelp.h"
#include "app/HVScreenLayers.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBottomTabBarController.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVSlipNavigationController.h"
#include "framework/HVTabBarPublishView.h"
#include "composer/publish/NewPublishViewController.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "screen-support/ScreenSiteTest.h"
#include "support/SentFields.h"

namespace hvtest {
namespace {

class LaunchTest : public ScreenSiteTest {
 protected:
  // The registry is emptied before registerAllScreens() fills it, so a factory that another test
  // put in place of a screen does not carry over into this one.
  void SetUp() override {
    ScreenSiteTest::SetUp();
    hv::HVScreenRegistry::shared().resetForTesting();
    ui::testing::TourStops::shared().resetForTesting();
    hv::HVHeartHelper::sharedInstance().resetForTesting();
    hv::registerAllScreens();
  }
  // The delegate goes first, while the screens, the heartbeat helper and the site it was launched
  // with are still in place; the base fixture is torn down last.
  void TearDown() override {
    delegate_.reset();
    ui::PhotoLibrary::shared().setFolder({});
    hv::HVHeartHelper::sharedInstance().resetForTesting();
    hv::HVScreenRegistry::shared().resetForTesting();
    ui::testing::TourStops::shared().resetForTesting();
    ScreenSiteTest::TearDown();
  }
  // Building the new delegate comes before the assignment destroys the old one, so a second launch
  // without delegate_.reset() would have two alive for a moment. The short advance and the pump
  // let work queued by the launch run before the caller looks. The reference holds until the next
  // reset or launch.
  hv::AppDelegate& launch() {
    delegate_ = std::make_unique<hv::AppDelegate>();
    delegate_->didFinishLaunchingWithOptions({});
    ui::testing::advanceTime(0.1);
    ui::testing::pumpEvents();
    return *delegate_;
  }
  // Owns the running app; null before launch() and after a reset.
  std::unique_ptr<hv::AppDelegate> delegate_;
};

TEST_F(LaunchTest, LaunchShowsTheSitesTabsWithTheFirstSelected) {
  auto& app = launch();
  // The layout is read straight after launch() without waiting for it, whereas the settings and
  // login requests further down are awaited with pumpUntil.
  const auto& config = hv::HVAppGlobals::shared().globalConfigModel();
  ASSERT_TRUE(config && config->navigationModel);
  auto& tabBar = *app.globalTabBar();
  EXPECT_EQ(tabBar.viewControllers().size(), config->navigationModel->navigationItemList.size());
  EXPECT_EQ(tabBar.selectedIndex(), 0);
  ASSERT_NE(tabBar.bottomNavigation(), nullptr);
  EXPECT_EQ(tabBar.bottomNavigation()->hilightBtn(), tabBar.bottomNavigation()->buttonArray()[0]);
  EXPECT_EQ(app.navigationController()->viewControllers().front().get(), &tabBar);
  EXPECT_TRUE(app.navigationController()->isNavigationBarHidden());
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_APP_INIT_CONFIG").size(), 1u);
  EXPECT_TRUE(pumpUntil([&] { return !site().requestsTo("URL_SUFFIX_GET_SETTING").empty(); }));
  EXPECT_TRUE(pumpUntil([&] { return !site().requestsTo("URL_SUFFIX_LOGIN").empty(); }));
  // The silent login carries the build's credential (escaped as every login name is).
  EXPECT_NE(sentField(site().requestsTo("URL_SUFFIX_LOGIN").front(), "username").find("QUIVRAL"), std::string::npos);
}

TEST_F(LaunchTest, TheFirstForumHeartbeatLeavesOneIntervalLater) {
  launch();
  // A heartbeat sent at launch would have reached the site once the queue is drained, so the empty
  // list below means that none was sent and not that one is still on its way.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_NEWHEARTBEAT").empty());
  ui::testing::advanceTime(hv::HVHeartHelper::sharedInstance().intervalSeconds());
  EXPECT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_NEWHEARTBEAT").size() == 1; }));
}

TEST_F(LaunchTest, VersionsCompareByParts) {
  // One version the site may report, and whether it counts as lower than 2.4.0; nullopt stands for
  // a site that reports none.
  struct Row {
    std::optional<std::string> server;
    bool lower;
  };
  // Parts compare as numbers from the left: 2.10.0 is not lower because 10 exceeds 4, though as
  // text "2.10.0" sorts before "2.4.0". "3" is settled by its first part, and "2.4" counts as
  // equal to 2.4.0 despite the absent third part. A version that is absent or holds no numbers
  // counts as lower.
  for (const Row& row : std::vector<Row>{{"2.3.9", true},
                                         {"2.4.0", false},
                                         {"2.10.0", false},
                                         {"3", false},
                                         {std::nullopt, true},
                                         {"2.4", false},
                                         {"x.y", true}}) {
    SCOPED_TRACE(row.server.value_or("(none)"));
    EXPECT_EQ(hv::HVInitHelper::isLowerVersion("2.4.0", row.server), row.lower);
  }
}

// What the layout request gives decides where the tabs come from and whether the member is told.
TEST_F(LaunchTest, TheLayoutFallsBackToTheBuiltInOneAndAlertsOnlyWhenTheSiteSaysSo) {
  // The yardstick for the cases below: its module count tells a launch that fell back from one
  // that took the site's layout.
  const auto builtIn = hv::HVConfigService().getLocalConfigModel();
  ASSERT_TRUE(builtIn && builtIn->navigationModel);
  const auto stored = site().db().query("SELECT layout FROM app_config WHERE id = 1");
  ASSERT_FALSE(stored.empty());
  // Builds a successful answer (rs 1) carrying the given version. With modules the body is the
  // layout stored in the site's own database; without, it is an empty object, so the request
  // succeeds and yet brings no layout.
  auto reply = [&](const std::string& version, bool modules) {
    const boost::json::value body = modules ? boost::json::parse(stored.front().at("layout").as_string())
                                            : boost::json::value(boost::json::object{});
    const boost::json::object head{{"errCode", ""}, {"errInfo", ""}, {"alert", 0}, {"version", version}};
    return forumsite::Injection{
        .body = boost::json::serialize(boost::json::object{{"rs", 1}, {"head", head}, {"body", body}})};
  };
  const std::string lowVersion = hv::HVLocalizedString("initHelper_alert_lowversion");
  // One answer to the layout request and what the launch makes of it. saysLowVersion is compared
  // only where alerts is true.
  struct Case {
    const char* name;
    forumsite::Injection injection;
    bool fromBuiltIn;
    bool alerts;
    bool saysLowVersion;
  };
  // Nothing is stored before the first layout with modules, so the first cases cannot fall back to a copy.
  const std::vector<Case> cases = {
      {"site down", forumsite::Injection{.dropConnection = true}, true, false, false},
      {"no modules", reply("2.4.0", false), true, true, false},
      {"2.3.9", reply("2.3.9", true), false, true, true},
      {"2.10.0", reply("2.10.0", true), false, false, false},
  };
  // The two questions are separate. A dropped connection falls back silently and an answer without
  // modules falls back with an alert, while 2.3.9 keeps the site's layout and still alerts, with
  // the low version text, because it is below 2.4.0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the previous case's answer, so this launch meets its own injection alone.
    site().clearInjections();
    site().inject("URL_SUFFIX_APP_INIT_CONFIG", c.injection);
    // Made anew for each case and before the launch, so it catches alerts raised during the launch
    // and its count starts at zero.
    ui::testing::AlertSink alerts;
    launch();
    const auto& config = hv::HVAppGlobals::shared().globalConfigModel();
    ASSERT_TRUE(config && config->navigationModel);
    // Compares two truths: the counts must match when the built-in layout is expected and must
    // differ when the site's is.
    EXPECT_EQ(config->moduleList.size() == builtIn->moduleList.size(), c.fromBuiltIn) << "the site has more";
    EXPECT_EQ(delegate_->globalTabBar()->viewControllers().size(), config->navigationModel->navigationItemList.size());
    ASSERT_EQ(alerts.alerts().size(), c.alerts ? 1u : 0u);
    if (c.alerts) {
      EXPECT_EQ(alerts.alerts().front().title, hv::HVLocalizedString("initHelper_alert"));
      EXPECT_EQ(alerts.alerts().front().message == lowVersion, c.saysLowVersion);
    }
    // Ends this launch before the next case begins, so that launch() does not build a delegate
    // beside the old one and the shared heartbeat helper starts over.
    delegate_.reset();
    hv::HVHeartHelper::sharedInstance().resetForTesting();
  }
}

// Catches the first frame the app's window draws and tells what lies on top at its middle then.
class FirstFrame : public QObject {
 public:
  // A filter on the application object sees the events of every object in the main thread, so it
  // can be in place before the app's window exists. It has to be made before launch(), or the
  // first paint could pass unseen.
  FirstFrame() { QCoreApplication::instance()->installEventFilter(this); }
  ~FirstFrame() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool seen = false;
  bool splashOnTop = false;
  bool splashHasPicture = false;

 protected:
  // Qt calls this before the window handles the event, so the views are examined as they stand
  // when the frame is about to be drawn. Returning false in every case lets the paint go ahead.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Looked up at each event, because the filter is installed before the launch and the window
    // may not be there yet.
    ui::Window* window = hv::HVAppGlobals::shared().window();
    if (seen || event->type() != QEvent::Paint || !window || watched != window) return false;
    // Pictures of the window taken before it shows (the swipe-back snapshots) are no frame on the screen.
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) return false;
    // Latches on the first exposed paint; later frames return early above and cannot overwrite
    // what was found.
    seen = true;
    const ui::View* top = window->hitTest(window->bounds().center());
    const auto* splash = dynamic_cast<const ui::ImageView*>(top);
    // Another image view could lie at the middle too, so the tag decides. The next line reads the
    // picture only when this holds, which keeps a null splash from being dereferenced.
    splashOnTop = splash && splash->tag() == hv::HVLoadingPageHelp::kSplashTag;
    splashHasPicture = splashOnTop && !splash->image().isNull();
    return false;
  }
};

// A desktop shows a window black until it draws and then as it is drawn: the first frame is the splash's picture,
// the kept one at once or, on a first launch, the fetched one, never the bare white window of the launch.
TEST_F(LaunchTest, TheWindowsFirstFrameIsTheSplash) {
  const auto kept = hv::HVLoadingPageHelp::cacheFile();
  for (const bool keptPicture : {true, false}) {
    SCOPED_TRACE(keptPicture ? "a kept picture" : "a first launch");
    // Each round starts without a kept picture, even if the round before left one. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(kept);
    if (keptPicture) {
      QImage green(75, 133, QImage::Format_RGB32);
      green.fill(Qt::green);
      // The format is named outright, so saving does not depend on the extension of the cache
      // file.
      ASSERT_TRUE(green.save(QString::fromStdString(kept.string()), "PNG"));
    }
    // Lives for one round and is made before the launch, so its flags start false and it misses no
    // paint.
    FirstFrame frame;
    launch();
    ASSERT_TRUE(pumpUntil([&] { return frame.seen; })) << "the window never drew";
    EXPECT_TRUE(frame.splashOnTop);
    EXPECT_TRUE(frame.splashHasPicture);
    delegate_.reset();
    hv::HVHeartHelper::sharedInstance().resetForTesting();
  }
}

// Lists every screen the factory or a route names that no layer has registered yet; none of them is done.
TEST_F(LaunchTest, TheSitesPublishButtonsSitAtTheirPointsAndVoiceOpensTheComposerForVoice) {
  std::optional<hv::route::Publish> composed;
  launch();
  // Registered after SetUp's registrations, so the route to the composer ends here: it records the
  // arguments and hands back an empty controller, which lets the test read the publish type
  // without building a composer.
  hv::HVScreenRegistry::shared().registerController<hv::route::Publish>("NewPublishViewController",
                                                                        [&](const hv::route::Publish& args) {
                                                                          composed = args;
                                                                          return std::make_shared<ui::ViewController>();
                                                                        });
  ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds + 1);  // the splash is gone
  // A member is logged in, so quick publishing passes the gate.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  // Lets results that the finished requests left for the main loop arrive before the member is set
  // by hand, so that they cannot land on top of it.
  ui::testing::pumpEvents();
  // currentUid names the key under which the member's own record is stored, so the two must match.
  hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", {{"uid", "7"}, {"token", "token-7"}}}});
  auto* menu = delegate_->globalTabBar()->publishView();
  ASSERT_NE(menu, nullptr);
  const ui::Rect screen = ui::Screen::main().bounds();
  const double slot = screen.width() / 5;
  // The button is centred in the third of five slots. On a screen 320 wide a slot is 64, so x is
  // 14 + 128 = 142 and the middle of the 36 wide button falls at 160, half the screen.
  EXPECT_EQ(menu->disappearBtn()->frame(), ui::Rect((slot - 36) / 2 + 2 * slot, screen.height() - 42, 36, 34));

  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  // Read once the menu is open. The buttons' centres stand at one and two thirds of the width, in
  // two rows 100 apart measured from the bottom edge.
  const double W = menu->width(), H = menu->height();
  const std::vector<std::pair<std::string, ui::Point>> expected = {{"文字", {W / 3, H - 279}},
                                                                   {"图片", {2 * W / 3, H - 279}},
                                                                   {"拍照", {W / 3, H - 179}},
                                                                   {"语音", {2 * W / 3, H - 179}}};
  ASSERT_EQ(menu->publishButtons().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ui::Button* button = menu->publishButtons()[i];
    EXPECT_NE(ui::testing::findViewWithText(button, expected[i].first), nullptr) << i;
    EXPECT_NEAR(button->frame().midX(), expected[i].second.x, 1e-6) << expected[i].first;
    EXPECT_NEAR(button->frame().midY(), expected[i].second.y, 0.5) << expected[i].first;
  }
  // Index 3 is 语音, as the loop above has just checked by its caption.
  ui::testing::tap(menu->publishButtons()[3]);
  ui::testing::advanceTime(0.6);
  ASSERT_TRUE(pumpUntil([&] { return composed.has_value(); }));
  EXPECT_EQ(composed->publishType, 377);
}

// 拍照 acts on a machine without a camera too: the client films a drawn scene, and its shot joins the composer.
TEST_F(LaunchTest, TheQuickCameraFilmsADrawnSceneWhereTheMachineHasNoCamera) {
  std::filesystem::create_directories(tempRoot() / "Pictures");
  ui::PhotoLibrary::shared().setFolder(tempRoot() / "Pictures");
  launch();
  ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds + 1);
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", {{"uid", "7"}, {"token", "token-7"}}}});
  auto* menu = delegate_->globalTabBar()->publishView();
  ASSERT_NE(menu, nullptr);
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  // The third button; at() throws if the menu has fewer, and the caption check below makes sure it
  // is 拍照.
  auto* quickCamera = menu->publishButtons().at(2);
  ASSERT_NE(ui::testing::findViewWithText(quickCamera, "拍照"), nullptr);
  ui::testing::tap(quickCamera);
  auto* nav = delegate_->navigationController().get();
  hv::NewPublishViewController* composer = nullptr;
  ui::CameraPicker* camera = nullptr;
  // Gives the composer and then the camera up to 20 steps of 0.2 s, 4 s on the app's clock. Both
  // are looked up again at each step, since the top controller changes on the way, and the camera
  // is accepted whether the composer or the navigation controller presents it. Anything else
  // presented fails the cast and the loop goes on.
  for (int step = 0; step < 20 && !camera; ++step) {
    ui::testing::advanceTime(0.2);
    composer = dynamic_cast<hv::NewPublishViewController*>(nav->topViewController());
    ui::ViewController* shown = composer ? composer->presentedViewController() : nullptr;
    camera = dynamic_cast<ui::CameraPicker*>(shown ? shown : nav->presentedViewController());
  }
  ASSERT_NE(camera, nullptr) << "拍照 opened no camera";
  ASSERT_NE(composer, nullptr);
  if (ui::CameraPicker::isCameraAvailable()) return;  // a real camera films what lies in front of it
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(camera->viewfinder()->image().pixelSize(), (ui::Size{720, 960}));
  camera->takePicture();
  // The shot need not be in the composer when takePicture() returns, so the test pumps until it
  // is.
  EXPECT_TRUE(pumpUntil([&] { return composer->bottomView()->hasImages(); })) << "the shot is not in the composer";
}

// A report more than a gate: the number of targets without a screen is printed and recorded but
// fails nothing. Only a name found in none of the registry's three lists fails.
TEST_F(LaunchTest, ListsEveryTargetWithoutARegisteredScreen) {
  const auto missing = hv::HVScreenRegistry::shared().unregisteredTargets();
  std::cout << missing.size() << " targets without a registered screen:\n";
  for (const auto& name : missing) std::cout << "  " << name << "\n";
  // Puts the count into the test's entry in the GoogleTest report.
  RecordProperty("unregistered", static_cast<int>(missing.size()));
  for (const auto& name : missing) {
    // The three counts are added and turned into a bool, so one occurrence in any list is enough.
    const bool known =
        std::count(hv::HVScreenRegistry::knownBodies().begin(), hv::HVScreenRegistry::knownBodies().end(), name) +
        std::count(hv::HVScreenRegistry::knownControllers().begin(), hv::HVScreenRegistry::knownControllers().end(),
                   name) +
        std::count(hv::HVScreenRegistry::knownActions().begin(), hv::HVScreenRegistry::knownActions().end(), name);
    EXPECT_TRUE(known) << name;
  }
}

// Whatever is not built yet shows what it stands for, never a blank page.
TEST_F(LaunchTest, EveryTargetWithoutAScreenShowsAPlaceholderNamingItsClassAndType) {
  auto& registry = hv::HVScreenRegistry::shared();
  const std::string type = "type 7";
  auto shows = [](ui::View* root, const std::string& text) { return ui::testing::findViewWithText(root, text); };
  auto isKnown = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // Lives through the whole loop and gathers toasts from each action, which is why the newest is
  // read with back().
  ui::testing::AlertSink sink;
  for (const auto& name : registry.unregisteredTargets()) {
    SCOPED_TRACE(name);
    const std::size_t logged = registry.missingLog().size();
    if (isKnown(hv::HVScreenRegistry::knownBodies(), name)) {
      // makeBody() returns a plain pointer; the unique_ptr takes it over and frees the view at the
      // end of the branch.
      std::unique_ptr<hv::HVBaseComponentView> body(registry.makeBody(name, {0, 0, 320, 480}, type));
      ASSERT_NE(dynamic_cast<hv::HVPlaceholderComponentView*>(body.get()), nullptr);
      EXPECT_TRUE(shows(body.get(), name) && shows(body.get(), type));
    } else if (isKnown(hv::HVScreenRegistry::knownControllers(), name)) {
      const auto controller = registry.makeController(name, 0, type);
      ASSERT_NE(dynamic_cast<hv::HVPlaceholderViewController*>(controller.get()), nullptr);
      EXPECT_TRUE(shows(controller->view(), name) && shows(controller->view(), type));
    } else {
      // A name that is neither a body nor a controller is run as an action. It has no view to show
      // a placeholder in, so the name is looked for in a toast instead.
      registry.runAction(name);
      ASSERT_FALSE(sink.toasts().empty());
      EXPECT_NE(sink.toasts().back().first.find(name), std::string::npos);
    }
    EXPECT_EQ(registry.missingLog().size(), logged + 1) << "one log line";
  }
}

}  // namespace
}  // namespace hvtest
