#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <chrono>
#include <cstddef>
#include <string>

#include "app/AppDelegate.h"
#include "app/HVLaunchSetup.h"
#include "app/HVScreenLayers.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"
#include "kit/TSLADManager.h"
#include "platform/ImageCache.h"
#include "platform/QtMainThread.h"
#include "platform/WebView.h"
#include "support/HelperProcess.h"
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

class QuitTest : public SiteTest {};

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
