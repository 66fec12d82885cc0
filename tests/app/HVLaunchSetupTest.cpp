#include <gtest/gtest.h>

#include "api/live/ZVAPI_Data.h"
#include "app/HVCommandLine.h"
#include "app/HVLaunchSetup.h"
#include "core/HVGlobal.h"
#include "support/SiteTest.h"

namespace hvtest {
namespace {

class HVLaunchSetupTest : public SiteTest {
 protected:
  void TearDown() override {
    hv::setConnectionProbeForTesting("", 0);
    SiteTest::TearDown();
  }
};

// A client started against a site on a machine with no way out still finds its network.
TEST_F(HVLaunchSetupTest, TheNetworkCheckAsksTheSiteTheClientWasStartedAgainst) {
  hv::HVUseSite(site().baseUrl());
  EXPECT_TRUE(hv::isConnectionAvailable());
  hv::HVUseSite("http://127.0.0.1:1");
  EXPECT_FALSE(hv::isConnectionAvailable());
}

// The demo's site starts its chat broker on the port after its own, whichever that is; the client is told it.
TEST_F(HVLaunchSetupTest, TheLiveChatUsesTheBrokerPortTheClientWasStartedWith) {
  const auto line = hv::HVCommandLine::parse({"--site", site().baseUrl(), "--chat-port", "8894"});
  ASSERT_EQ(line.error, "");
  ASSERT_EQ(line.chatPort, 8894);
  hv::HVUseLiveChatPort(*line.chatPort);
  EXPECT_EQ(hv::ZVAPI_Data::sharedInstance().chatPort(), 8894);
  EXPECT_EQ(hv::HVCommandLine::parse({}).chatPort, std::nullopt) << "the built-in port stays";
  for (const char* bad : {"0", "65536", "-1", "88a", "", " 80", "99999999999"}) {
    EXPECT_NE(hv::HVCommandLine::parse({"--chat-port", bad}).error, "") << "'" << bad << "'";
  }
}

}  // namespace
}  // namespace hvtest
