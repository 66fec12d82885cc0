/*
 * Gives share tests a working round trip through the social apps' fakes. SetUp installs the fakes,
 * aims the share addresses at the local site and makes answers_ the application delegate; a URL
 * coming back then reaches applicationOpenURL, which turns it into a share result. TearDown clears
 * this shared state before the base fixture is torn down.
 */
#include "share/ShareTest.h"

#include "api/HVIncomingURL.h"
#include "core/HVUserDefaults.h"
#include "platform/AnimationClock.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "share/FRSGlobals.h"
#include "share/QWActionView.h"

namespace hvtest {

bool ShareAnswers::applicationOpenURL(const std::string& url, const std::string&) {
  const auto parts = hv::HVURLParts::parse(url);
  if (!parts) return false;
  for (const auto app : {hv::HVSocialLibraries::App::WeChat, hv::HVSocialLibraries::App::QQ,
                         hv::HVSocialLibraries::App::Weibo}) {
    const auto response = hv::HVSocialLibraries::shared().handleOpenURL(app, *parts);
    if (!response) continue;
    // The response carries a code but no platform, so for WeChat and QQ the number is read from
    // the user defaults, which must still hold the current share's platform.
    const int platform = app == hv::HVSocialLibraries::App::Weibo
                             ? hv::kShareWeibo
                             : static_cast<int>(hv::HVUserDefaults::standardUserDefaults().integerForKey(
                                   hv::HVUserDefaults::kShareCurrentPlatform));
    hv::HVShareFerrunHelp::sharedInstance().setShareReturnBlockWithPlatform(platform, response->code == 0, app);
    return true;
  }
  return false;
}

void ShareTest::SetUp() {
  RoutedScreenTest::SetUp();
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  installSocialApps(true);
  for (const auto app : {App::WeChat, App::QQ, App::Weibo}) apps().setAnswer(app, 0);
  hv::HVInstallShareKit();
  hv::FRSSetBaseUrls(site().baseUrl(), site().baseUrl());
  ui::Application::shared().setDelegate(&answers_);
}

void ShareTest::TearDown() {
  finishAnimations();
  // answers_ dies with the fixture, so the application must not keep pointing at it.
  ui::Application::shared().setDelegate(nullptr);
  hv::FRSResetBaseUrlsForTesting();
  apps().resetForTesting();
  share().resetForTesting();
  alerts_.reset();
  RoutedScreenTest::TearDown();
}

void ShareTest::installAll(bool installed) {
  for (const auto app : {App::WeChat, App::QQ, App::Weibo}) apps().setInstalled(app, installed);
}

bool ShareTest::waitForMessages(std::size_t count) {
  return pumpUntil([&] { return apps().sentMessages().size() >= count; });
}

void ShareTest::finishAnimations() {
  // Events pumped in one round can start new animations, hence three rounds, 1.5 in all.
  for (int i = 0; i < 3; ++i) {
    ui::testing::advanceTime(0.5);
    ui::AnimationClock::shared().finishAnimations(2);
    ui::testing::pumpEvents();
  }
}

}  // namespace hvtest
