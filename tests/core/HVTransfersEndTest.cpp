#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "core/HVCurl.h"
#include "core/HVHttpTransport.h"
#include "support/SilentSite.h"
#include "support/SiteTest.h"

using namespace std::chrono_literals;

namespace {

// Far beyond the bound below: an exchange still waiting then waits on its time-out, not on the run's end.
constexpr double kLongTimeOut = 120;
constexpr auto kBound = 20s;

using Exchange = std::function<bool(const std::string& site)>;  // true when an answer came

bool headered(const std::string& site) {
  hv::HVHttpTransport::HeaderedRequest request;
  request.address = site + "/h";
  request.timeOut = kLongTimeOut;
  return hv::HVHttpTransport::exchangeWithHeaders(request).body.has_value();
}

bool streamed(const std::string& site) {
  hv::HVHttpTransport::StreamedGet request;
  request.address = site + "/file.zip";
  request.idleTimeOut = kLongTimeOut;
  request.block = [](std::string_view) { return true; };
  return hv::HVHttpTransport::streamGet(request).complete;
}

// Every kind of exchange the request layer makes.
std::vector<std::pair<std::string, Exchange>> exchanges() {
  using T = hv::HVHttpTransport;
  return {
      {"form",
       [](const std::string& site) {
         return T::postForm(site + "/f", {{"a", "1"}}, kLongTimeOut, 3).has_value();
       }},
      {"files",
       [](const std::string& site) {
         return T::postFiles(site + "/u", {"x"}, "f", "a.jpg", kLongTimeOut).has_value();
       }},
      {"get",
       [](const std::string& site) {
         return T::exchangeGet(site + "/g", kLongTimeOut, kLongTimeOut).body.has_value();
       }},
      {"headers", headered},
      {"stream", streamed},
  };
}

class HVTransfersEndTest : public hvtest::SiteTest {};

// The end of a run ends every exchange waiting on a site that took its request and never answers, whatever its
// time-out; every exchange after it fails at once, never reaching a site; a test's next run makes them again.
TEST_F(HVTransfersEndTest, TheRunsEndEndsEveryExchangeWaitingOnTheNetworkAndEveryLaterOne) {
  hvtest::SilentSite silent;
  std::vector<std::future<bool>> waiting;
  for (const auto& [kind, exchange] : exchanges()) {
    waiting.push_back(std::async(std::launch::async, [&silent, exchange] { return exchange(silent.baseUrl()); }));
  }
  ASSERT_TRUE(pumpUntil([&] { return silent.connections() == static_cast<int>(waiting.size()); }, kBound))
      << "the exchanges never reached the silent site";
  hv::HVCurlEndAllTransfers();
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    SCOPED_TRACE(exchanges()[i].first);
    ASSERT_EQ(waiting[i].wait_for(kBound), std::future_status::ready) << "still waiting after the run's end";
    EXPECT_FALSE(waiting[i].get());
  }

  for (const auto& [kind, exchange] : exchanges()) {
    SCOPED_TRACE(kind + " after the end");
    EXPECT_FALSE(exchange(site().baseUrl()));
  }
  EXPECT_TRUE(site().requests().empty()) << "an exchange reached the site after the run's end";

  hv::HVCurlAllowTransfersForTesting();
  EXPECT_TRUE(hv::HVHttpTransport::postForm(site().baseUrl() + "/form", {{"a", "1"}}, 10, 0).has_value());
}

}  // namespace
