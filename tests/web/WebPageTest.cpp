/*
 * Opens pages of the local test site in a browser screen and reads back what those pages posted. A
 * test builds an address with pageWithCalls, hands it to openBrowser, which pushes the screen and
 * waits for the load, and then polls with waitForRecord until the wanted post is there. Records
 * are parsed afresh from the site's request log on every poll, so no copy of them is kept between
 * calls.
 */
#include "web/WebPageTest.h"

#include <algorithm>
#include <map>

#include "core/HVStringHelpers.h"
#include "platform/testing/Testing.h"
#include "web/WebRegistration.h"

namespace hvtest {

void WebPageTest::SetUp() {
  RoutedScreenTest::SetUp();
  hv::registerWebScreens();
}

std::string WebPageTest::pageWithCalls(const std::string& base, const std::string& page,
                                       const std::vector<std::string>& calls) {
  std::string url = base + "/web/" + page;
  char separator = '?';
  // Calls "a" and "b" give ?call=a&call=b, and an empty list leaves the address without a question
  // mark. Escaping keeps an & inside a call from starting a new parameter.
  for (const auto& call : calls) {
    url += separator + std::string("call=") + hv::stringByURLEncodingStringParameter(call);
    separator = '&';
  }
  return url;
}

std::shared_ptr<hv::HVWebViewController> WebPageTest::openBrowser(const std::string& url) {
  auto page = std::make_shared<hv::HVWebViewController>(url);
  page->setNeedBackBtn(true);
  nav_->pushViewController(page, false);
  ui::testing::pumpEvents();
  // An empty part is found in every address, so this waits for any finished load. A failed wait is
  // reported, but the page is still returned.
  EXPECT_TRUE(waitForLoad(page->webAppComponentView()->webView(), ""));
  return page;
}

bool WebPageTest::waitForLoad(ui::WebView* web, const std::string& urlPart) {
  return pumpUntil(
      [&] {
        // A view that has not begun its load may not be loading either, hence the check for an
        // address.
        return !web->isLoading() && !web->currentURL().empty() && web->currentURL().find(urlPart) != std::string::npos;
      },
      std::chrono::seconds(20));
}

std::vector<PageRecord> WebPageTest::records(const forumsite::ForumSite& site) {
  std::vector<std::pair<std::int64_t, PageRecord>> numbered;
  for (const auto& request : site.requestsTo("/web/record")) {
    boost::system::error_code error;
    auto body = boost::json::parse(request.body, error);
    if (error || !body.is_object()) continue;
    auto& object = body.as_object();
    PageRecord record{std::string(object["name"].as_string()),
                      object["payload"].is_object() ? object["payload"].as_object() : boost::json::object(),
                      std::string(object["page"].as_string()), object["seq"].to_number<std::int64_t>()};
    // Posts may overtake each other; each page load numbers its own from 1.
    numbered.emplace_back(record.seq, std::move(record));
  }
  // Posts with equal numbers, as from two page loads, keep their order of arrival: 1, 2, 1, 2
  // comes out as 1, 1, 2, 2.
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PageRecord> out;
  for (auto& [seq, record] : numbered) out.push_back(std::move(record));
  return out;
}

std::vector<std::string> WebPageTest::names(const std::vector<PageRecord>& records) {
  std::vector<std::string> out;
  for (const auto& record : records) out.push_back(record.name);
  return out;
}

namespace {

// Every page load numbers its posts in a row: a number seen more often than the one before it means an earlier
// post is still on its way. The lowest number has nothing before it, as a test may have cleared older posts.
bool webPageNoPostMissing(const std::vector<PageRecord>& records) {
  std::map<std::int64_t, std::size_t> seen;
  for (const auto& record : records) ++seen[record.seq];
  return std::all_of(seen.begin(), seen.end(), [&seen](const auto& entry) {
    const auto before = seen.find(entry.first - 1);
    // Numbers 1, 1, 2 pass and so do 3, 4, but 1, 3 fails for want of 2, and 1, 2, 2 fails because
    // the second load's 1 has not come.
    return entry.first == seen.begin()->first || (before != seen.end() && before->second >= entry.second);
  });
}

}  // namespace

bool WebPageTest::waitForRecord(const forumsite::ForumSite& site, const std::string& name, std::size_t count,
                                double clockStep) {
  return pumpUntil(
      [&] {
        if (clockStep > 0) ui::testing::advanceTime(clockStep);
        const auto all = records(site);
        const auto named = std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.name == name; });
        return static_cast<std::size_t>(named) >= count && webPageNoPostMissing(all);
      },
      std::chrono::seconds(20));
}

void WebPageTest::clickLink(ui::WebView* web, const std::string& id) {
  // The id is pasted into the script as it stands, so it must not hold a single quote.
  web->evaluateJavaScript("document.getElementById('" + id + "').click()", nullptr);
}

}  // namespace hvtest
