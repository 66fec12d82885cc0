/*
 * Hands addresses to the link opener and tells what it did from what ends up on screen. The first
 * test runs a table of addresses through openPostLink, which turns some of the site's addresses
 * into topic pages; the second uses open, which sends such an address to the web view instead.
 */
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "platform/testing/Testing.h"
#include "topic/TopicPageTest.h"
#include "topics/HVTopicLinkOpener.h"

namespace hvtest {
namespace {

class HVTopicLinkOpenerTest : public TopicPageTest {
 protected:
  // What opening an address from a post did: "topic <tid>", "browser <url>" (with " site" for the site's own),
  // "toast" or "nothing".
  std::string outcome(const std::string& address) {
    // Going back to the root and taking a new sink comes first, so that a page or toast left by
    // the previous address can't be read as this one's result.
    nav_->popToRootViewControllerAnimated(false);
    alerts_ = std::make_unique<ui::testing::AlertSink>();
    ui::testing::pumpEvents();
    hv::HVTopicLinkOpener::openPostLink(address, "flat");
    ui::testing::pumpEvents();
    // The screens are asked before the toasts, so an address that led to both would be reported by
    // its screen alone.
    if (auto* page = topPage()) return "topic " + page->topicId() + " " + page->style.value_or("");
    if (const auto* web = topRoute<hv::route::WebView>())
      return "browser " + web->url + (web->siteOwned ? " site" : "");
    if (!alerts_->toasts().empty()) return "toast";
    return "nothing";
  }
};

TEST_F(HVTopicLinkOpenerTest, ThreadsOfTheSiteOpenInTheAppAndEverythingElseInTheBrowserOrNowhere) {
  const auto base = site().baseUrl();
  // The cases fix the thread rule: the site's own base address, a tid made of digits alone, and
  // either no page or page 1. So tid=3 opens topic 3, while tid=3x, an empty tid, mytid=5 and
  // page=2 stay in the web view. In the https case base.substr(4) drops "http", leaving an address
  // that differs from the site's in its scheme alone.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {base + "/forum.php?mod=viewthread&tid=3", "topic 3 flat"},
      {base + "/forum.php?tid=3&page=1", "topic 3 flat"},
      {base + "/thread-4-1-1.html", "topic 4 flat"},
      {base + "/forum.php?tid=3&page=2", "browser " + base + "/forum.php?tid=3&page=2 site"},
      {base + "/thread-4-2-1.html", "browser " + base + "/thread-4-2-1.html site"},
      {base + "/forum.php?tid=3x", "browser " + base + "/forum.php?tid=3x site"},
      {base + "/forum.php?mytid=5", "browser " + base + "/forum.php?mytid=5 site"},
      {base + "/forum.php?tid=", "browser " + base + "/forum.php?tid= site"},
      {"https://example.org/news?id=1", "browser https://example.org/news?id=1"},
      {"http://example.org/go?u=" + base + "/forum.php?tid=3",
       "browser http://example.org/go?u=" + base + "/forum.php?tid=3"},
      {"https" + base.substr(4) + "/forum.php?tid=3", "browser https" + base.substr(4) + "/forum.php?tid=3"},
      {"http://127.0.0.1:1/forum.php?tid=3", "browser http://127.0.0.1:1/forum.php?tid=3"},
      {"www.example.org/a", "browser http://www.example.org/a"},
      {"javascript:alert(1)", "toast"},
      {"file:///etc/passwd", "toast"},
      {"mailto:someone@example.org", "toast"},
      {"", "toast"},
      {"   ", "toast"},
  };
  for (const auto& [address, expected] : cases) EXPECT_EQ(outcome(address), expected) << address;
}

TEST_F(HVTopicLinkOpenerTest, OtherAddressesOfThePageTakeTheSameRulesWithoutTheThreadRule) {
  const auto base = site().baseUrl();
  // The same address opens topic 3 through openPostLink.
  hv::HVTopicLinkOpener::open(base + "/forum.php?tid=3");
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  EXPECT_TRUE(topRoute<hv::route::WebView>()->siteOwned);
  nav_->popToRootViewControllerAnimated(false);
  hv::HVTopicLinkOpener::open("data:text/html,<b>x</b>");
  ui::testing::pumpEvents();
  // An empty route name shows that the refused address pushed no screen over the root.
  EXPECT_EQ(topRouteName(), "");
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("HV_Topic_link_unsupported"));
}

}  // namespace
}  // namespace hvtest
