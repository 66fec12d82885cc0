#pragma once
// A window as the app has it, the share kit installed with the social apps' fakes answering through the app's
// URL entry, the share server aimed at the local site, and ways to find and tap the share grid.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/HVSocialLibraries.h"
#include "platform/Application.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "screen-support/routed/ShareGridTesting.h"
#include "share/HVShareFerrunHelp.h"
#include "share/QWGridMenu.h"

namespace hvtest {

// The app's URL entry as far as share answers go.
class ShareAnswers : public ui::Application::Delegate {
 public:
  bool applicationOpenURL(const std::string& url, const std::string& source) override;
};

class ShareTest : public RoutedScreenTest {
 protected:
  using App = hv::HVSocialLibraries::App;
  void SetUp() override;
  void TearDown() override;

  static hv::HVSocialLibraries& apps() { return hv::HVSocialLibraries::shared(); }
  static hv::HVShareFerrunHelp& share() { return hv::HVShareFerrunHelp::sharedInstance(); }
  void installAll(bool installed);
  static hv::QWGridMenu* grid() { return shownShareGrid(); }
  static std::vector<int> tileCodes() { return shareTileCodes(); }
  static bool tapTile(int code) { return tapShareTile(code); }
  // Pumps until the apps have taken `count` messages.
  bool waitForMessages(std::size_t count);
  void finishAnimations();

  std::unique_ptr<ui::testing::AlertSink> alerts_;
  std::vector<std::pair<int, bool>> results_;
  hv::HVShareFerrunHelp::Block record_ = [this](int platform, bool ok) { results_.emplace_back(platform, ok); };

 private:
  ShareAnswers answers_;
};

}  // namespace hvtest
