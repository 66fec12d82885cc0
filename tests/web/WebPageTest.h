#pragma once
// Web screens against the local site on the real browser engine: the site's /web/ pages post every bridge
// answer they get to /web/record, which the test reads back in order.
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/WebView.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "web/HVWebViewController.h"

namespace hvtest {

struct PageRecord {
  std::string name;
  boost::json::object payload;
  std::string page;
  std::int64_t seq = 0;
};

class WebPageTest : public RoutedScreenTest {
 protected:
  void SetUp() override;

  // A site page with bridge addresses to run, each escaped into the query.
  static std::string pageWithCalls(const std::string& base, const std::string& page,
                                   const std::vector<std::string>& calls);
  // Pushes a browser screen on the address and waits until its page has loaded.
  std::shared_ptr<hv::HVWebViewController> openBrowser(const std::string& url);
  bool waitForLoad(ui::WebView* web, const std::string& urlPart);
  // What the pages of that site recorded, in the order they came.
  static std::vector<PageRecord> records(const forumsite::ForumSite& site);
  static std::vector<std::string> names(const std::vector<PageRecord>& records);
  // Waits for the named record and for every post its page numbered before it.
  // A clock step moves the test clock on while waiting, so answers the client delays fire however late the
  // page's call reaches it.
  bool waitForRecord(const forumsite::ForumSite& site, const std::string& name, std::size_t count = 1,
                     double clockStep = 0);
  void clickLink(ui::WebView* web, const std::string& id);
};

}  // namespace hvtest
