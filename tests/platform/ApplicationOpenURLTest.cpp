/*
 * A recording opener stands in for the desktop's, so each address can be checked both for
 * openURL's answer and for whether it was handed on at all.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "support/PlatformTest.h"

namespace {

class ApplicationOpenURLTest : public hvtest::PlatformTest {
 protected:
  void TearDown() override {
    // The application object is shared and outlives the test, while the opener holds a reference
    // to a vector local to the test body. Leaving it set would let a later openURL write into a
    // dead vector.
    ui::Application::shared().setOpener(nullptr);
    PlatformTest::TearDown();
  }
};

TEST_F(ApplicationOpenURLTest, OnlyWebAddressesWithAHostNumbersAndMailAddressesAreHandedOn) {
  std::vector<std::string> handed;
  ui::Application::shared().setOpener([&handed](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  for (const auto& c : {Case{"https://example.test/a?b=1", true}, Case{"HTTP://example.test", true},
                        Case{"tel:01065521234", true}, Case{"tel:", false}, Case{"http://", false},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"mailto:a@example.test", true}, Case{"mailto:", false}, Case{"; rm -rf /", false},
                        Case{"", false}}) {
    handed.clear();
    EXPECT_EQ(ui::Application::shared().openURL(c.url), c.opens) << c.url;
    EXPECT_EQ(handed.size(), c.opens ? 1u : 0u) << c.url;
  }
}

}  // namespace
