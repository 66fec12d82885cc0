#include <QPointer>

#include "core/MainThread.h"
#include "platform/DelayedCall.h"
#include "platform/Label.h"
#include "platform/View.h"
#include "support/PlatformTest.h"

namespace {

class TestKitTest : public hvtest::PlatformTest {};

// A test holding a view sees it go when the client's loop would delete it: let go at the top, from a posted
// task, or from a timer the clock fires.
TEST_F(TestKitTest, APumpDeletesWhatWasLetGoAsTheRunningLoopDoes) {
  auto* atTop = new ui::View;
  auto* fromTask = new ui::View;
  auto* fromTimer = new ui::View;
  const std::vector<QPointer<ui::View>> views{atTop, fromTask, fromTimer};
  atTop->deleteLater();
  hv::MainThread::instance().post([fromTask] { fromTask->deleteLater(); });
  ui::DelayedCall::performAfterDelay(0.5, [fromTimer] { fromTimer->deleteLater(); });
  ui::testing::pumpEvents();
  EXPECT_TRUE(views[0].isNull());
  EXPECT_TRUE(views[1].isNull());
  EXPECT_FALSE(views[2].isNull()) << "its time has not come";
  ui::testing::advanceTime(0.5);
  EXPECT_TRUE(views[2].isNull());
}

// Blank is one colour wherever anything is drawn: clear parts beside a white one are still nothing shown.
TEST_F(TestKitTest, AViewIsBlankUntilSomethingOfAnotherColourIsDrawn) {
  ui::View clear(ui::Rect{0, 0, 40, 40});
  auto* white = new ui::View(ui::Rect{0, 0, 40, 20});
  white->setBackgroundColor(ui::Color::white());
  clear.addSubview(white);
  EXPECT_TRUE(ui::testing::drawsBlank(&clear));
  auto* text = new ui::Label(ui::Rect{0, 20, 40, 20});
  text->setText("字");
  clear.addSubview(text);
  EXPECT_FALSE(ui::testing::drawsBlank(&clear));
}

}  // namespace
