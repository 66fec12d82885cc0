#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/HVNotificationCenter.h"
#include "platform/Application.h"
#include "platform/QuitSignals.h"
#include "support/PlatformTest.h"

namespace {

class RunEndTest : public hvtest::PlatformTest {
 protected:
  void TearDown() override {
    ::signal(SIGHUP, SIG_DFL);
    PlatformTest::TearDown();
  }
  static bool handled(int number) {
    struct sigaction current = {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
  }
  int quits_ = 0;
};

// Each ends the loop once, however many come; the process lives on to quit in order, and the signals are the
// system's again afterwards.
TEST_F(RunEndTest, TerminateInterruptAndHangUpEachQuitTheLoopOnce) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(number));
    quits_ = 0;
    {
      ui::QuitSignals quitSignals([this] { ++quits_; });
      EXPECT_FALSE(quitSignals.received());
      ASSERT_EQ(::raise(number), 0);
      EXPECT_TRUE(quitSignals.received()) << "before the loop takes it up";
      EXPECT_EQ(quits_, 0) << "nothing runs in the handler";
      ASSERT_TRUE(ui::testing::pumpUntil([this] { return quits_ > 0; }));
      ::raise(SIGTERM);
      ::raise(number);
      ui::testing::pumpEvents();
      EXPECT_EQ(quits_, 1);
    }
    EXPECT_FALSE(handled(number));
  }
}

// A client started with nohup keeps ignoring the hang-up.
TEST_F(RunEndTest, AHangUpIgnoredAtStartStaysIgnored) {
  ::signal(SIGHUP, SIG_IGN);
  {
    ui::QuitSignals quitSignals([this] { ++quits_; });
    ::raise(SIGHUP);
    ui::testing::pumpEvents();
    EXPECT_FALSE(quitSignals.received());
    EXPECT_EQ(quits_, 0);
  }
  struct sigaction current = {};
  ::sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
}

// What the screens keep at the end of a run comes after the delegate heard of it, as on the phone.
TEST_F(RunEndTest, TheDelegateHearsTheEndBeforeTheScreens) {
  struct Delegate : ui::Application::Delegate {
    std::vector<std::string>* heard;
    void applicationWillTerminate() override { heard->push_back("delegate"); }
  } delegate;
  std::vector<std::string> heard;
  delegate.heard = &heard;
  auto& application = ui::Application::shared();
  application.setDelegate(&delegate);
  hv::HVNotificationCenter::addObserver(this, ui::Application::kWillTerminateNotification,
                                        [&](const hv::HVNotification&) { heard.push_back("screen"); });
  application.willTerminate();
  EXPECT_EQ(heard, (std::vector<std::string>{"delegate", "screen"}));
  hv::HVNotificationCenter::removeObserver(this);
  application.setDelegate(nullptr);
}

}  // namespace
