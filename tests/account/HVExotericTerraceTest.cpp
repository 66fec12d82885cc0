// The QQ web login page on the browser engine against the site: the page asked with the desktop agent, the
// site's redirect caught and looked up; addresses that are not the site's own redirect look nothing up.
#include <gtest/gtest.h>

#include "account/AccountScreenTest.h"
#include "account/login/HVLoginComponentView.h"
#include "account/platform/HVExotericTerraceViewController.h"
#include "account/platform/HVPlatformBindComponentView.h"
#include "api/HVPlatformLoginHelp.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using hv::HVExotericTerraceViewController;

// Runs the real QQ page, where the base fixture only records its route, so these tests need the
// browser engine and wait on it with long limits.
class HVExotericTerraceTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    // Must follow the base SetUp, which gives the same route name to recordRoute; this later
    // registration is the one the tests rely on.
    hv::HVScreenRegistry::shared().registerController<hv::route::NoArgs>(
        "HVExotericTerraceViewController",
        [](const hv::route::NoArgs&) { return std::make_shared<HVExotericTerraceViewController>(); });
  }
  void TearDown() override {
    // The login helper is a shared instance, so what one test leaves in it would reach the next.
    hv::HVPlatformLoginHelp::sharedInstance().resetForTesting();
    AccountScreenTest::TearDown();
  }
  HVExotericTerraceViewController* qqPage() {
    return dynamic_cast<HVExotericTerraceViewController*>(nav_->topViewController());
  }
  // Waits until the page shows the site's form, the engine having loaded it.
  bool formShown(HVExotericTerraceViewController& page) {
    // Both conditions are needed: the engine has stopped loading and the page's own indicator
    // stands at type 0.
    return pumpUntil(
        [&] { return !page.contentWebView()->isLoading() && page.indicatorView()->indicatorType() == 0; },
        std::chrono::seconds(20));
  }
  std::string site_base() const { return hv::VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or(""); }
};

TEST_F(HVExotericTerraceTest, TheSitesRedirectAfterAQQLoginIsCaughtAndLookedUp) {
  hv::HVNavigationHelper::HVNavigationHelperPushToLoginPage();
  settle();
  auto* login = top<hv::HVLoginComponentView>();
  ASSERT_NE(login, nullptr);
  // 20 is the platform number, which must come back below in the lookup's platformId and in the
  // binding page's identity.
  login->doExotericTerraceButtonClickUp(20);
  settle();
  auto* page = qqPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(formShown(*page));
  const auto asked = site().requestsTo("/ferrun/app/web/index.php?r=user/qqlogin");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().headers.find("User-Agent")->second, HVExotericTerraceViewController::kUserAgent);
  EXPECT_NE(asked.front().query.find("sdkVersion=2.4.0"), std::string::npos);

  // Fills in and submits the form inside the page, so the redirect comes from the site itself and
  // not from an address made up by the test.
  page->contentWebView()->evaluateJavaScript(
      "document.querySelector('input[name=qq]').value='10001';document.forms[0].submit();", nullptr);
  // settle watches HVOperationQueue, so the engine's own navigation is awaited by its outcome, the
  // binding page on top.
  ASSERT_TRUE(pumpUntil([this] { return top<hv::HVPlatformBindComponentView>() != nullptr; },
                        std::chrono::seconds(20)));
  EXPECT_TRUE(site().requestsTo("/ferrun/app/web/index.php?r=user/qqcallback").empty()) << "never loaded";
  const auto lookup = site().requestsTo("URL_SUFFIX_PLATFORM_INFO");
  ASSERT_EQ(lookup.size(), 1u);
  EXPECT_EQ(lookup[0].fields.find("platformId")->second, "20");
  auto* bind = top<hv::HVPlatformBindComponentView>();
  // The expected identity is read from the lookup request, so the test need not know which openid
  // the site gave out.
  EXPECT_EQ(bind->identity().openID, lookup[0].fields.find("openId")->second);
  EXPECT_EQ(bind->identity().platformNum, "20");
  // The three are the root, the login page and the binding page.
  EXPECT_EQ(nav_->viewControllers().size(), 3u) << "the QQ page closed, the login page stays under the binding";
}

TEST_F(HVExotericTerraceTest, OnlyTheSitesOwnRedirectWithAnIdentityIsCaught) {
  const std::string site = site_base();
  struct Case {
    std::string url;
    std::optional<std::pair<std::string, std::string>> caught;
  };
  // A caught identity stays percent-encoded, as AB%2B shows. Of two openid parameters the later
  // wins, and its value ends at a second equals sign, so B=C gives B. With openid empty, code
  // takes its place and the token is empty, but a token alone catches nothing. The refused
  // addresses differ from the site's base in host, in scheme or by one digit added at its end, so
  // matching the start of the text would not be enough.
  const Case cases[] = {
      {site + "/cb?openid=AB%2B&oauth_token=T1", std::pair{std::string("AB%2B"), std::string("T1")}},
      {site + "/cb?oauth_token=T1&openid=A&openid=B=C", std::pair{std::string("B"), std::string("T1")}},
      {site + "/cb?openid=&code=XY", std::pair{std::string("XY"), std::string()}},
      {site + "/openid/page", std::nullopt},
      {site + "/cb?openid=&oauth_token=T", std::nullopt},
      {"http://evil.example/cb?openid=A&oauth_token=T", std::nullopt},
      {"https" + site.substr(4) + "/cb?openid=A", std::nullopt},
      {site + "1/cb?openid=A", std::nullopt},
      {"javascript:alert('openid=A')", std::nullopt},
      {site + "/plain", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HVExotericTerraceViewController::caughtIdentity(c.url, site), c.caught) << c.url;
  }
}

}  // namespace
}  // namespace hvtest
