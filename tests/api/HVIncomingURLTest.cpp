/*
 * Checks that parsing an address gives a lower-case host, with the brackets of an IPv6 address
 * kept, and a port: the written one, else 80 for http and 443 for https, or 0 for the tessaly
 * scheme.
 */
#include <gtest/gtest.h>

#include "api/HVIncomingURL.h"

namespace hv {
namespace {

TEST(HVURLPartsTest, ThePortIsTheWrittenOneOrTheSchemesOwn) {
  const struct {
    const char* url;
    const char* host;
    int port;
  } cases[] = {
      {"http://127.0.0.1:8877/forum", "127.0.0.1", 8877},
      {"HTTP://Example.ORG/", "example.org", 80},
      {"https://example.org", "example.org", 443},
      {"http://[::1]:9/", "[::1]", 9},
      {"tessaly://scan?x=1", "scan", 0},
  };
  for (const auto& c : cases) {
    const auto parts = HVURLParts::parse(c.url);
    ASSERT_TRUE(parts) << c.url;
    EXPECT_EQ(parts->host, c.host) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
  }
}

}  // namespace
}  // namespace hv
