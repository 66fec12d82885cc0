/*
 * Registers a push device token with the local forum site and checks the fields of the request,
 * the row the site keeps, and the failure result when the connection drops. Each test calls the
 * service first and then looks at what the site recorded.
 */
#include "api/HVPushAddDeviceTokenService.h"

#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

constexpr const char* kPath = "/tessaly/push/addDeviceToken.do";

class HVPushAddDeviceTokenServiceTest : public hvtest::SiteTest {};

TEST_F(HVPushAddDeviceTokenServiceTest, RegistersTheTokenWithOnlyTheSiteStampAndUser) {
  HVPushAddDeviceTokenService service;
  EXPECT_TRUE(service.addDeviceToken("f00dcafe", std::nullopt)->rs);
  EXPECT_TRUE(service.addDeviceToken("f00dcafe", "7")->rs);
  const auto requests = site().requestsTo(kPath);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(hvtest::sentKeys(requests[0]), (std::set<std::string>{"forumKey", "apphash", "deviceToken"}));
  EXPECT_EQ(hvtest::sentField(requests[0], "apphash").size(), 8u);
  EXPECT_EQ(hvtest::sentField(requests[1], "userId"), "7");
  // Both calls send the same token, first without a user and then with user 7. A single row
  // holding 7 shows that the second call updated the first one's row instead of adding another.
  const auto rows = site().db().query("SELECT user_id FROM push_tokens WHERE device_token = 'f00dcafe'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("user_id"), "7");
}

TEST_F(HVPushAddDeviceTokenServiceTest, AFailedRegistrationIsReportedInTheEnvelope) {
  forumsite::Injection down;
  down.dropConnection = true;
  site().inject(kPath, down);
  EXPECT_FALSE(HVPushAddDeviceTokenService().addDeviceToken("f00dcafe", std::nullopt)->rs);
}

}  // namespace
}  // namespace hv
