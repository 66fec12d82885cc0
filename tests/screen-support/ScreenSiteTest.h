#pragma once
// The local site fixture with the Qt loop as the main thread, for screens: service completions arrive while
// the test pumps the loop, and the animation clock moves only by hand.
#include <chrono>
#include <functional>

#include "platform/QtMainThread.h"
#include "support/SiteTest.h"

namespace hvtest {

class ScreenSiteTest : public SiteTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Pumps the Qt loop (events, posted main-thread work, pump hooks) until done() holds or the bound passes.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(5));

 private:
  ui::QtMainThread qtMainThread_;
};

}  // namespace hvtest
