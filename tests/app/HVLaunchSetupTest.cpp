#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hvtest
