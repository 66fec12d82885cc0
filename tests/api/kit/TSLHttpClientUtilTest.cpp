/*
 * Sends requests through the kit's HTTP clients to a route on the local site and checks what
 * arrived and what the caller got back. The plain client adds common fields, and the ad client
 * adds device, place and counter fields on top. Failures come back as the text connection_fail
 * rather than as an exception. The last test runs an operation through a queue and follows its
 * result to the main thread. Shared state such as the location manager, the device and the locale
 * is set before a request, because the fields depend on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLInvocationOperation.h"
#include "api/kit/TSLKitDevice.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserDefaults.h"
#include "core/TSLLocationManager.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

using namespace std::chrono_literals;

namespace {

const char* const kPath = "/kit-test/echo.do";

// A location kit that only knows one resolved address.
class KnownPlace : public hv::TSLLocationManager {
 public:
  explicit KnownPlace(hv::TSLLocationModel place) : place_(std::make_shared<hv::TSLLocationModel>(std::move(place))) {}
  std::shared_ptr<const hv::TSLLocationModel> getGeocoderCache() const override { return place_; }

 private:
  std::shared_ptr<const hv::TSLLocationModel> place_;
};

class TSLHttpClientUtilTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    site().route(kPath, [](const forumsite::RecordedRequest&) { return boost::json::object{{"rs", 1}}; });
  }
  void TearDown() override {
    // Tests register the address of a local KnownPlace, which is gone once the test body ends;
    // clearing it keeps the next test from reaching it.
    hv::TSLLocationManager::setSharedInstance(nullptr);
    SiteTest::TearDown();
  }
  std::string base() const { return hv::TSLKitSettings::shared().adBaseUrl(); }
  forumsite::RecordedRequest onlyRequest() {
    const auto requests = site().requestsTo(kPath);
    EXPECT_EQ(requests.size(), 1u);
    // Gives an empty record instead of calling front() on an empty list; the count expectation
    // above has already failed by then.
    return requests.empty() ? forumsite::RecordedRequest{} : requests.front();
  }
};

TEST_F(TSLHttpClientUtilTest, NilDictionarySendsTheCommonAndAdFieldsWithTheBundleNameReplacingTheCallers) {
  EXPECT_EQ(hv::TSLADHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt), "{\"rs\":1}");
  const auto sent = onlyRequest();
  EXPECT_EQ(sent.method, "POST");
  for (const char* key : {"appName", "packageName", "imsi", "imei", "platType", "sdkType", "sdkVersion", "forumKey",
                          "forumId", "im", "pt", "mc", "ss", "ua", "zo", "pn", "nw", "net", "versn"}) {
    EXPECT_EQ(sent.fields.count(key), 1u) << key;
  }
  // No location kit is set in this test, so neither place field is sent.
  EXPECT_EQ(sent.fields.count("jwd"), 0u);
  EXPECT_EQ(sent.fields.count("lo"), 0u);
  EXPECT_EQ(sent.fields.find("platType")->second, "5");
  EXPECT_EQ(sent.fields.find("sdkVersion")->second, "10309");
  EXPECT_EQ(sent.fields.find("versn")->second, "8");
  EXPECT_EQ(sent.fields.find("ss")->second, "375.000000x667.000000");
  EXPECT_EQ(sent.fields.find("imsi")->second, sent.fields.find("im")->second);

  // onlyRequest expects exactly one record, so the first request has to go before the second is
  // sent.
  site().clearRequests();
  hv::TSLHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(),
                                              boost::json::object{{"appName", "mine"}, {"ak", "k1"}});
  const auto replaced = onlyRequest();
  // The common fields are applied over the caller's, so appName is replaced, while ak has no
  // common counterpart and survives.
  EXPECT_NE(replaced.fields.find("appName")->second, "mine");
  EXPECT_EQ(replaced.fields.find("ak")->second, "k1");
  EXPECT_EQ(replaced.fields.count("im"), 0u) << "the plain client adds no ad fields";
}

TEST_F(TSLHttpClientUtilTest, APositionWithABlankCitySendsJwdWithoutLoInTheCLocale) {
  // Two spaces count as no city, so lo is left out while the coordinates still go.
  KnownPlace place({121.5, 31.25, "  ", ""});
  hv::TSLLocationManager::setSharedInstance(&place);
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns a pointer that a later call may overwrite, so the name is copied before the
  // locale changes.
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma, where the machine has it
  hv::TSLADHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt);
  // Restored right after the request, so the checks and later tests run in the earlier locale.
  // Where de_DE is not installed the call above changes nothing, and the test passes without
  // trying the comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
  const auto sent = onlyRequest();
  // Formatting by the process locale would give 121,500000_31,250000 where the comma locale is in
  // force.
  EXPECT_EQ(sent.fields.find("jwd")->second, "121.500000_31.250000");
  EXPECT_EQ(sent.fields.count("lo"), 0u);
}

TEST_F(TSLHttpClientUtilTest, CountersAreSentOnlyWhenPresentAndTheOpenIdIsAHashOfTheMachineId) {
  const auto machineId = tempRoot() / "machine-id";
  // The id is the same sixteen characters twice, so the search for them below would find either
  // half in the sent value.
  std::ofstream(machineId) << "0123456789abcdef0123456789abcdef\n";
  hv::TSLKitDevice::shared().setMachineIdPathForTesting(machineId.string());
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::string("Engine/1.0"), "Ad-User-Agent");
  hv::TSLADHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt);
  const auto sent = onlyRequest();
  EXPECT_EQ(sent.fields.find("usa")->second, "Engine/1.0");
  const std::string ouid = sent.fields.find("ouid")->second;
  EXPECT_EQ(ouid.size(), 64u);
  EXPECT_EQ(ouid.find("0123456789abcdef"), std::string::npos);

  site().clearRequests();
  // A path with no file behind it gives no id, and then the field is left out instead of being
  // sent as a hash of nothing.
  hv::TSLKitDevice::shared().setMachineIdPathForTesting((tempRoot() / "none").string());
  // Blank text counts as absent, so usa is not sent empty.
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::string("  "), "Ad-User-Agent");
  hv::TSLADHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt);
  const auto bare = onlyRequest();
  EXPECT_EQ(bare.fields.count("usa"), 0u);
  EXPECT_EQ(bare.fields.count("ouid"), 0u);
}

TEST_F(TSLHttpClientUtilTest, FailuresAndStatusesOtherThan200AreConnectionFail) {
  struct Case {
    const char* name;
    forumsite::Injection injection;
  };
  // The 500 carries a body that would parse well, which shows that the status decides and not the
  // content.
  const Case cases[] = {
      {"500 with JSON", {.body = std::string("{\"rs\":1}"), .status = 500}},
      {"dropped", {.dropConnection = true}},
      {"truncated", {.truncate = true}},
      {"404", {.body = std::string("{}"), .status = 404}},
  };
  for (const auto& c : cases) {
    site().inject(kPath, c.injection);
    EXPECT_EQ(hv::TSLHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt), "connection_fail")
        << c.name;
    // Cleared each time so that a case is not answered by the injection of the one before.
    site().clearInjections();
  }
  // An empty body with a good status is a reply, not a failure; callers must tell the two apart.
  site().inject(kPath, {.body = std::string("")});
  EXPECT_EQ(hv::TSLHttpClientUtil::doPostRequestWithUrl("kit-test/echo.do", base(), std::nullopt), "");
}

TEST_F(TSLHttpClientUtilTest, TheCallersTimeOutFieldsAreUsedAndNotSent) {
  // The delay is longer than the 4 s bound below, so the test passes only if the 1 s limits end
  // the wait. One limit is given as a number and the other as text, and both forms must work.
  site().inject(kPath, {.delay = 5s});
  const auto started = std::chrono::steady_clock::now();
  const auto reply = hv::TSLHttpClientUtil::doPostRequestWithUrl(
      "kit-test/echo.do", base(), boost::json::object{{"connection_timeout", 1}, {"socket_timeout", "1"}});
  EXPECT_EQ(reply, "connection_fail");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  const auto sent = site().requestsTo(kPath);
  ASSERT_EQ(sent.size(), 1u) << "no retry";
  // Both entries steer the client and are taken out before the form is built.
  EXPECT_EQ(sent.front().fields.count("connection_timeout"), 0u);
  EXPECT_EQ(sent.front().fields.count("socket_timeout"), 0u);
}

TEST_F(TSLHttpClientUtilTest, GetAllowsOnlyWebAddressesAndFollowsRedirects) {
  site().routeFiles("/kit-test/moved", [this](const forumsite::RecordedRequest&) {
    // The third member is the redirect target; the body stays empty.
    return forumsite::RawReply{"text/plain", "", site().baseUrl() + "/kit-test/target"};
  });
  site().routeFiles("/kit-test/target", [](const forumsite::RecordedRequest&) {
    return forumsite::RawReply{"text/plain", "arrived"};
  });
  // The first address is an allowed one, so only a check on each redirect target can stop this
  // from reading a local file.
  site().routeFiles("/kit-test/elsewhere", [](const forumsite::RecordedRequest&) {
    return forumsite::RawReply{"text/plain", "", "file:///etc/passwd"};
  });
  EXPECT_EQ(hv::TSLHttpClientUtil::doPostRequestWithUrl(site().baseUrl() + "/kit-test/moved"), "arrived");
  EXPECT_EQ(hv::TSLHttpClientUtil::doPostRequestWithUrl(site().baseUrl() + "/kit-test/elsewhere"), "connection_fail");
  EXPECT_EQ(hv::TSLHttpClientUtil::doPostRequestWithUrl("file:///etc/passwd"), "connection_fail");
}

TEST_F(TSLHttpClientUtilTest, PageAddressKeepsOrderAndTrailingAmpersandWithEachValueEscaped) {
  const auto address = hv::TSLADHttpClientUtil::getRequestWithUrl(
      "clientapi/m/linkModule.do", "http://ads.test/", boost::json::object{{"ak", "a&b"}, {"uid", 0}, {"mid", 7}});
  // The caller's fields come first in the order they were given, followed by the kit's own from im
  // on. The & in a&b is escaped to %26 and so does not split the value.
  EXPECT_TRUE(address.starts_with("http://ads.test/clientapi/m/linkModule.do?ak=a%26b&uid=0&mid=7&im=")) << address;
  EXPECT_TRUE(address.ends_with("&"));
  EXPECT_NE(address.find("&forumKey="), std::string::npos);
}

// Records what the delegate heard.
class Heard : public hv::TSLInvocationOperationDelegate {
 public:
  std::vector<std::pair<std::string, std::string>> calls;
  void completionWithType(const std::string& type, const std::any& data) override {
    // The cast throws if an operation delivers anything but a std::string.
    calls.emplace_back(type, std::any_cast<std::string>(data));
  }
};

TEST_F(TSLHttpClientUtilTest, OperationDeliversOnTheMainThreadUnlessCancelledOrItsDelegateIsGone) {
  hv::HVOperationQueue queue(5);
  auto heard = std::make_shared<Heard>();
  // The operation passes its type as the sender, so getAd yields the text getAd!.
  const auto call = [](const std::string& sender) { return std::any(sender + "!"); };
  queue.addOperation(std::make_shared<hv::TSLInvocationOperation>(call, "getAd", heard));
  auto cancelled = std::make_shared<hv::TSLInvocationOperation>(call, "haveAd", heard);
  // Cancelled before it is queued, so the outcome does not depend on how fast a worker picks it
  // up.
  cancelled->cancel();
  queue.addOperation(cancelled);
  auto orphan = std::make_shared<Heard>();
  queue.addOperation(std::make_shared<hv::TSLInvocationOperation>(call, "getSquare", orphan));
  // This drops the last owner outside the operation. The operation must not keep its delegate
  // alive, and the result then has nobody to go to.
  orphan.reset();
  queue.waitUntilAllOperationsAreFinished();
  // The workers are done here, but delivery is only posted; it happens in runPending below.
  EXPECT_TRUE(heard->calls.empty()) << "nothing before the main thread runs";
  mainThread().runPending();
  EXPECT_EQ(heard->calls, (std::vector<std::pair<std::string, std::string>>{{"getAd", "getAd!"}}));
}

}  // namespace
