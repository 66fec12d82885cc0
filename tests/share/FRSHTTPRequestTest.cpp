/*
 * Drives hv::FRSHTTPRequest against the local forum test site and checks which delegate callback,
 * alert and request fields come out of each kind of reply. A test starts a request through the
 * fixture, pumps the event loop until the delegate has heard something other than "started", then
 * reads the callback list, the shown alerts and the requests the site recorded. Replies are
 * changed by injecting a body, header, delay or dropped connection for a path before the start.
 * The fixture owns the delegate, so a second start in the same test needs its call list emptied
 * first, or the wait ends on the older outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/HVOperationQueue.h"
#include "core/HVUserDefaults.h"
#include "platform/testing/Testing.h"
#include "share/FRSDevice.h"
#include "share/FRSGlobals.h"
#include "share/FRSHTTPRequest.h"
#include "share/ShareTest.h"
#include "support/SentFields.h"

namespace hvtest {
namespace {

// Keeps the callbacks in arrival order, so a test can compare the whole sequence and notice a
// surplus or missing one.
struct Heard : hv::FRSHTTPRequestDelegate {
  std::vector<std::string> calls;
  void requestStarted(hv::FRSHTTPRequest&) override { calls.push_back("started"); }
  void requestFinished(hv::FRSHTTPRequest&) override { calls.push_back("finished"); }
  void requestFailed(hv::FRSHTTPRequest&) override { calls.push_back("failed"); }
  void requestFailedFromFR(hv::FRSHTTPRequest&) override { calls.push_back("failedFromFR"); }
  void requestCanceled(hv::FRSHTTPRequest&) override { calls.push_back("canceled"); }
  void requestHeaderOffLine(hv::FRSHTTPRequest&) override { calls.push_back("offline"); }
  std::string last() const { return calls.empty() ? "" : calls.back(); }
  // Whatever is not a start counts as an outcome: {"started", "started", "finished"} gives 3 - 2 =
  // 1, so a request that is sent again after a login still has a single outcome.
  std::size_t outcomes() const { return calls.size() - static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "started")); }
};

class FRSHTTPRequestTest : public ShareTest {
 protected:
  static constexpr const char* kList = "/share/weibo/wbList.do";
  std::shared_ptr<hv::FRSHTTPRequest> start(const std::string& path = kList, bool show = true) {
    auto request = hv::FRSHTTPRequest::requestWithURL(site().baseUrl() + path);
    // The delegate goes in before the start, because the start itself is one of the recorded
    // calls.
    request->setDelegate(&heard);
    request->setIsShowMessage(show);
    request->startAsynchronous();
    return request;
  }
  bool settled() {
    // The test is for at least one outcome, not exactly one, so that a surplus callback shows up
    // in the caller's own checks instead of as a timeout.
    return pumpUntil([&] { return heard.outcomes() >= 1; }, std::chrono::seconds(20));
  }
  Heard heard;
};

TEST_F(FRSHTTPRequestTest, AReplyCarriesTheKitsParametersAndCountsBySuccessCode) {
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value("Hq7bDemoSite2"), hv::FRSDevice::kAppKey);
  auto request = start();
  ASSERT_TRUE(settled());
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"started", "finished"}));
  EXPECT_TRUE(request->reply().contains("userId"));
  // at(0) throws when the site recorded no request, which fails the test instead of reading past
  // the end.
  const auto sent = site().requestsTo(kList).at(0);
  EXPECT_EQ(sentField(sent, "appKey"), "Hq7bDemoSite2");
  EXPECT_EQ(sentField(sent, "platType"), "5");
  EXPECT_EQ(sentField(sent, "imei"), hv::FRSDevice::getCFUUID());
  EXPECT_EQ(sent.method, "POST");
  EXPECT_TRUE(alerts_->alerts().empty());
}

TEST_F(FRSHTTPRequestTest, RepliesAndFaultsEndInOneCallbackAndTheKitsMessage) {
  struct Row {
    const char* name;
    forumsite::Injection injection;
    std::string call;
    std::string alert;  // "" for none
  };
  const std::string network = hv::FRSLocalizedString("FRSSDK_NetWork_Error");
  // Code 10005 and code 2 still end as "finished", so a caller has to read rs itself. Code 10007
  // shows the server's reason, or the network text when the reason is empty. The offline row has
  // rs 1 in its body, yet its Rs header of 3 decides the outcome.
  const std::vector<Row> rows{
      {"no rs", {.body = R"({"list":[]})"}, "finished", ""},
      {"rs 10005", {.body = R"({"rs":10005})"}, "finished", ""},
      {"rs 2", {.body = R"({"rs":2})"}, "finished", ""},
      {"rs 10007 bare", {.body = R"({"rs":10007,"reason":""})"}, "failedFromFR", network},
      {"rs 10007 reason", {.body = R"({"rs":10007,"reason":"内容过长"})"}, "failedFromFR", "内容过长"},
      {"rs 10002", {.body = R"({"rs":10002})"}, "failedFromFR",
       hv::FRSLocalizedString("FRSSDK_NetWork_Error_getGagResponse")},
      {"garbage", {.body = "<html>oops"}, "failed", network},
      {"array", {.body = "[1,2]"}, "failed", network},
      {"dropped", {.dropConnection = true}, "failed", network},
      {"offline", {.body = R"({"rs":1})", .headers = {{"Rs", "3"}}}, "offline", ""},
      {"relogin always", {.headers = {{"Rs", "4"}}}, "failed", network},
      {"wml always", {.headers = {{"Content-Type", "text/vnd.wap.wml"}}}, "failed", network},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    site().clearRequests();
    site().inject(kList, row.injection);
    heard.calls.clear();
    // The alert list grows from row to row, so each row is measured against its own starting size.
    const auto alertsBefore = alerts_->alerts().size();
    auto request = start();
    ASSERT_TRUE(settled());
    EXPECT_EQ(heard.last(), row.call);
    EXPECT_EQ(heard.outcomes(), 1u) << "one outcome per start";
    if (row.alert.empty()) {
      EXPECT_EQ(alerts_->alerts().size(), alertsBefore);
    } else {
      ASSERT_EQ(alerts_->alerts().size(), alertsBefore + 1);
      EXPECT_EQ(alerts_->alerts().back().message, row.alert);
      alerts_->answer(0);
    }
    // Every row injects for the same path, so the old injection has to go before the next row adds
    // its own.
    site().clearInjections();
  }
  // The request log is emptied at the start of each row, so this count covers the last row alone;
  // what the relogin row sent is no longer in it.
  EXPECT_EQ(site().requestsTo("/sdk/login.do").size(), 0u) << "the wml rows log in no more";
}

TEST_F(FRSHTTPRequestTest, AnAskToLogInAgainLogsInOnceKeepsTheRandomAndAsksAgain) {
  // With times = 1 just the first reply asks for a login. The second request gets the site's
  // ordinary reply, which gives two starts, one login and one finish.
  site().inject(kList, {.times = 1, .headers = {{"Rs", "4"}}});
  auto request = start();
  ASSERT_TRUE(settled());
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"started", "started", "finished"}));
  EXPECT_EQ(site().requestsTo("/sdk/login.do").size(), 1u);
  EXPECT_EQ(site().requestsTo(kList).size(), 2u);
  EXPECT_EQ(hv::HVUserDefaults::standardUserDefaults().stringForKey(hv::FRSHTTPRequest::kUserRandom), "r7");
  EXPECT_TRUE(alerts_->alerts().empty());
}

TEST_F(FRSHTTPRequestTest, CancelReportsOnlyWhatWasRunning) {
  auto idle = hv::FRSHTTPRequest::requestWithURL(site().baseUrl() + kList);
  idle->setDelegate(&heard);
  idle->cancelRequest();
  EXPECT_TRUE(heard.calls.empty());

  // The delay holds the reply back, so the cancel below meets a request that is still running.
  site().inject(kList, {.delay = std::chrono::milliseconds(300)});
  auto request = start();
  request->cancelRequest();
  // Read without pumping in between, so the cancel callback has to arrive inside cancelRequest
  // itself.
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"started", "canceled"}));
  // Draining the queue and then pumping gives the late reply its chance to be delivered; without
  // both steps the count below would prove nothing.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  ui::testing::pumpEvents();
  EXPECT_EQ(heard.calls.size(), 2u) << "the cancelled reply reaches no one";
}

TEST_F(FRSHTTPRequestTest, AQueryRequestTakesTheParametersInItsAddressAndAFileGoesAsOnePart) {
  // The address already has a query, so the kit's parameters must be joined to it with "&" and not
  // with a second "?".
  const auto request = hv::FRSHTTPRequest::requestWithURL(site().baseUrl() + "/uld/action/upload.do?userId=1");
  request->setDelegate(&heard);
  request->setIsGet(true);
  request->setUploadData(ui::Image::named("Icon").jpegData(0.7));
  request->startAsynchronous();
  ASSERT_TRUE(settled());
  const auto sent = site().requestsTo("/uld/action/upload.do").at(0);
  EXPECT_NE(sent.query.find("userId=1&packageName="), std::string::npos) << sent.query;
  EXPECT_NE(sent.query.find("&platType=5"), std::string::npos);
  // The parameters went into the address, so the body has no form fields left, just the file part.
  EXPECT_TRUE(sent.fields.empty());
  ASSERT_EQ(sent.files.size(), 1u);
  EXPECT_EQ(sent.files[0].name, "uploadData");
  EXPECT_EQ(sent.files[0].filename, "image.jpg");
  EXPECT_EQ(sent.files[0].contentType, "image/jpeg");
}

}  // namespace
}  // namespace hvtest
