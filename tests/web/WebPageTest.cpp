#include "web/WebPageTest.h"

#include <algorithm>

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
  EXPECT_TRUE(waitForLoad(page->webAppComponentView()->webView(), ""));
  return page;
}

bool WebPageTest::waitForLoad(ui::WebView* web, const std::string& urlPart) {
  return pumpUntil(
      [&] {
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
                      std::string(object["page"].as_string())};
    // Posts may overtake each other; each page load numbers its own from 1.
    numbered.emplace_back(object["seq"].to_number<std::int64_t>(), std::move(record));
  }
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

bool WebPageTest::waitForRecord(const forumsite::ForumSite& site, const std::string& name, std::size_t count) {
  return pumpUntil(
      [&] {
        const auto all = names(records(site));
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), name)) >= count;
      },
      std::chrono::seconds(20));
}

void WebPageTest::clickLink(ui::WebView* web, const std::string& id) {
  web->evaluateJavaScript("document.getElementById('" + id + "').click()", nullptr);
}

}  // namespace hvtest
