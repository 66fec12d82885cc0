// A redirect of the top frame that the view's delegate refuses ends the load it answers, and leaves the
// address it was sent to free to load later.
#include <memory>
#include <string>

#include "ForumSite.h"
#include "core/HVStringHelpers.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

class RefusesRedirects : public ui::WebViewDelegate {
 public:
  // Only the Redirect type is turned down, so a load asked for directly passes, and the refusal
  // falls on the address the server answers with.
  bool webViewShouldStartLoad(ui::WebView&, const std::string&, ui::WebViewNavigationType type) override {
    return type != ui::WebViewNavigationType::Redirect;
  }
  void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
  void webViewDidFailLoad(ui::WebView&) override { ++failed; }

  // The counts run on across both loads and are not reset between them.
  int finished = 0;
  int failed = 0;
};

class WebViewRedirectTest : public hvtest::PlatformTest {};

TEST_F(WebViewRedirectTest, ARefusedRedirectEndsItsLoadAndItsAddressLoadsLater) {
  hvtest::TempDir temp;
  forumsite::ForumSite site(temp.path());
  site.start();
  auto window = std::make_unique<ui::Window>();
  window->makeKeyAndVisible();
  auto* web = new ui::WebView(ui::Rect{0, 0, 375, 400});
  window->addSubview(web);
  RefusesRedirects delegate;
  web->setDelegate(&delegate);
  const std::string next = site.baseUrl() + "/web/next.html";

  // The target is a whole URL inside a query, so it is encoded to keep its own colon and slashes
  // within the value of "to".
  web->loadRequest(site.baseUrl() + "/web/moved?to=" + hv::stringByURLEncodingStringParameter(next));
  EXPECT_TRUE(
      ui::testing::pumpUntil([&] { return delegate.failed == 1 && !web->isLoading(); }, std::chrono::seconds(20)))
      << "the load the redirect answered ends as failed";
  // No request for the target reached the site, so the refusal took effect before the address was
  // fetched.
  EXPECT_TRUE(site.requestsTo("/web/next.html").empty());

  // The same address is now asked for directly, so the delegate lets it through; a view that
  // remembered the refusal would fail here.
  web->loadRequest(next);
  EXPECT_TRUE(
      ui::testing::pumpUntil([&] { return delegate.finished == 1 && !web->isLoading(); }, std::chrono::seconds(20)))
      << "the address refused as a redirect loads when asked for itself";
  EXPECT_TRUE(web->currentURL().ends_with("/web/next.html"));
  // The delegate is declared after the window and so is destroyed before it; clearing it keeps the
  // view from being left with a pointer to a dead object.
  web->setDelegate(nullptr);
  site.stop();
}

}  // namespace
