#pragma once
#include <gtest/gtest.h>

#include "platform/testing/Testing.h"

namespace hvtest {

// Base fixture of view tests: makes sure the one QApplication of the test program exists.
class PlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::testing::ensureApplication(); }
};

}  // namespace hvtest
