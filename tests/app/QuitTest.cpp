#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "app/HVLaunchSetup.h"
#include "app/HVRunEnd.h"
#include "app/HVScreenLayers.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADManager.h"
#include "platform/AnimationClock.h"
#include "platform/ImageCache.h"
#include "platform/QtMainThread.h"
#include "platform/QuitSignals.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "support/HelperProcess.h"
#include "support/SilentSite.h"
#include "support/SiteTest.h"

namespace hvtest {
namespace {

using namespace std::chrono_literals;

constexpr auto kSlowReply = 3s;
constexpr int kSlowPictures = 3;

std::string slowPicture(int i) { return "/kit/ad/slow" + std::to_string(i) + ".png"; }

// The client as its main() runs it: the application, then its main thread, then the launch; quit while the ad
// request and pictures are still on their way, so their workers finish after both have gone.
TEST(DISABLED_HelperProcess, ClientQuitWhileLoading) {
  hv::HVPaths::setRootForTesting(helperSetting("HV_HELPER_ROOT"));
  const std::string site = helperSetting("HV_HELPER_SITE");
  hv::HVUseSite(site);
  ui::WebView::prepareEngine();
  int argc = 1;
  char name[] = "hvforum";
  char* argv[] = {name, nullptr};
  {
    QApplication app(argc, argv);
    ui::QtMainThread mainThread;
    hv::MainThread::setInstance(&mainThread);
    hv::registerAllScreens();
    hv::AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    // The ad request waits at the site while the launch goes on; the pictures are asked for just before the quit.
    ASSERT_TRUE(ui::QtMainThread::runUntil(
        [] { return hv::TSLADManager::sharedInstance().queue().operationCount() > 0; }, 10s));
    for (int i = 0; i < kSlowPictures; ++i) ui::ImageCache::shared().load(site + slowPicture(i), {});
    ASSERT_GE(ui::ImageCache::shared().loadsInFlight(), static_cast<std::size_t>(kSlowPictures));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The client's run as main() makes it, against the helper's site; `during` runs every 10 ms on the loop, the launch's
// included, until it answers true.
void runClient(const std::function<void(hv::HVRunEnd&)>& launched, const std::function<bool(hv::HVRunEnd&)>& during) {
  hv::HVPaths::setRootForTesting(helperSetting("HV_HELPER_ROOT"));
  hv::HVUseSite(helperSetting("HV_HELPER_SITE"));
  ui::WebView::prepareEngine();
  int argc = 1;
  char name[] = "hvforum";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  hv::registerAllScreens();
  // The splash's timers (a first start shows its window after a second without its picture) run on it.
  ui::AnimationClock::shared().runInRealTime();
  {
    hv::AppDelegate delegate;
    hv::HVRunEnd end(nullptr);
    const ui::QuitSignals quitSignals([&end] { end.request(); });
    QTimer poll;
    poll.callOnTimeout([&] {
      if (during(end)) poll.stop();
    });
    poll.start(10);
    delegate.didFinishLaunchingWithOptions({});
    launched(end);
    EXPECT_EQ(end.runLoop(), 0);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The member's ✕ as soon as the window shows on a first start, while the launch waits for the site's layout.
TEST(DISABLED_HelperProcess, ClientClosedWhileLaunching) {
  runClient([](hv::HVRunEnd& end) { EXPECT_TRUE(end.requested()) << "the close during the launch was not heard"; },
            [](hv::HVRunEnd&) {
              auto* window = hv::HVAppGlobals::shared().window();
              if (!window || !window->isVisible()) return false;
              window->close();
              return true;
            });
}

// Asks for pictures the site holds once the ad request is on its way; the test then ends the run with a signal.
TEST(DISABLED_HelperProcess, ClientEndedWhileTheSiteAnswersNothing) {
  runClient([](hv::HVRunEnd&) {},
            [](hv::HVRunEnd&) {
              if (hv::TSLADManager::sharedInstance().queue().operationCount() == 0) return false;
              for (int i = 0; i < kSlowPictures; ++i)
                ui::ImageCache::shared().load(helperSetting("HV_HELPER_SITE") + slowPicture(i), {});
              return true;
            });
}

// Far below the minute the site holds its replies, far above the 2 s an ending takes, for a loaded machine.
constexpr auto kEndingBound = 20s;

// A first start on a site that takes requests and answers none: the window the member closes while the launch
// waits for the layout ends the run, where it ran on with no window, and took every later start's address.
TEST(QuitWithoutSiteTest, ClosingTheWindowWhileLaunchingEndsTheRun) {
  TempDir root;
  SilentSite silent;
  const auto status = waitForProcessWithin(
      startHelperProcess("ClientClosedWhileLaunching", {{"HV_HELPER_ROOT", (root.path() / "client").string()},
                                                        {"HV_HELPER_SITE", silent.baseUrl()},
                                                        {"QT_QPA_PLATFORM", "offscreen"}}),
      kEndingBound);
  ASSERT_TRUE(status) << "the client ran on after its window closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_GT(silent.connections(), 0) << "the launch never asked the site";
}

class QuitTest : public SiteTest {};

// SIGTERM, SIGINT and SIGHUP while the ad request and pictures wait on the site, which holds its replies for a
// minute: the run ends without waiting for them.
TEST_F(QuitTest, EndedBySignalWhileTheSiteAnswersNothingWaitsOnNoRequest) {
  for (int i = 0; i < kSlowPictures; ++i) site().inject(slowPicture(i), {.held = true});
  site().inject("/clientapi/m/haveAd.do", {.held = true});
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    site().clearRequests();
    const pid_t client = startHelperProcess(
        "ClientEndedWhileTheSiteAnswersNothing",
        {{"HV_HELPER_ROOT", (tempRoot() / "client").string()}, {"HV_HELPER_SITE", site().baseUrl()},
         {"QT_QPA_PLATFORM", "offscreen"}});
    const bool waiting = pumpUntil(
        [&] {
          return site().requestsTo("/clientapi/m/haveAd.do").size() == 1 &&
                 site().requestsTo(slowPicture(kSlowPictures - 1)).size() == 1;
        },
        kEndingBound);
    ::kill(client, signal);
    const auto status = waitForProcessWithin(client, kEndingBound);
    ASSERT_TRUE(waiting) << "the ad request and the pictures never reached the site";
    ASSERT_TRUE(status) << "the ended client waited on the site";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
}

TEST_F(QuitTest, QuittingWhilePicturesAndAnAdLoadExitsCleanly) {
  for (int i = 0; i < kSlowPictures; ++i) site().inject(slowPicture(i), {.delay = kSlowReply});
  site().inject("/clientapi/m/haveAd.do", {.delay = kSlowReply});
  const auto status = waitForProcessWithin(
      startHelperProcess("ClientQuitWhileLoading", {{"HV_HELPER_ROOT", (tempRoot() / "client").string()},
                                                    {"HV_HELPER_SITE", site().baseUrl()},
                                                    {"QT_QPA_PLATFORM", "offscreen"}}),
      60s);
  ASSERT_TRUE(status) << "the client did not exit";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // The workers really were still busy when the client went.
  EXPECT_EQ(site().requestsTo("/clientapi/m/haveAd.do").size(), 1u);
  EXPECT_EQ(site().requestsTo(slowPicture(0)).size(), 1u);
}

}  // namespace
}  // namespace hvtest
