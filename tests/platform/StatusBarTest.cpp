/*
 * Checks the status strip's clock text and how it sits and paints in a window. One test swaps in a
 * clock moved by hand; the other grabs the rendered strip and reads its pixels. Clock, style and
 * hidden state are reached through static calls, so what one test changes has to be put back for
 * the next.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>

#include "core/HVClock.h"
#include "platform/Screen.h"
#include "platform/StatusBar.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

class StatusBarTest : public hvtest::PlatformTest {
 protected:
  void TearDown() override {
    ui::Screen::main().resetForTesting();
    ui::StatusBar::setStyle(ui::StatusBarStyle::Default);
    PlatformTest::TearDown();
  }
  // The strip's top-left pixel and its darkest pixel's lightness, as drawn.
  static std::pair<QColor, int> drawn(ui::Window& window) {
    const QImage image = window.grab(QRect(0, 0, 375, 20)).toImage();
    // Starts at white, so a strip without a darker pixel yields 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return {image.pixelColor(0, 0), darkest};
  }
};

TEST_F(StatusBarTest, TheClockTurnsWithTheMinuteWithoutARedrawAskedFor) {
  const double start = QDateTime(QDate(2026, 3, 1), QTime(10, 59, 58)).toMSecsSinceEpoch() / 1000.0;
  double now = start;
  hv::HVClock::setForTesting([&now] { return now; });
  ui::StatusBar strip(375);
  EXPECT_EQ(strip.timeText(), "10:59");
  // Three seconds after 10:59:58 is 11:00:01, so the minute has turned.
  now = start + 3;
  ui::testing::advanceTime(1.5);
  EXPECT_EQ(strip.timeText(), "11:00");
  // The clock function refers to the local now, so it has to go before this test returns.
  hv::HVClock::setForTesting(nullptr);
}

TEST_F(StatusBarTest, TheStripStaysInFrontTakesNoTouchesAndDrawsTheStyle) {
  ui::Window window;
  window.setBackgroundColor(ui::Color::white());
  window.makeKeyAndVisible();
  auto* strip = new ui::StatusBar(window.width());
  window.addSubview(strip);
  auto* cover = new ui::View(window.bounds());
  cover->setBackgroundColor(ui::Color::white());
  window.addSubview(cover);
  // The cover was added last and would lie over the strip; after the pump the strip is the last
  // subview again.
  ui::testing::pumpEvents();
  EXPECT_EQ(window.subviews().back(), strip);
  EXPECT_EQ(strip->frame(), ui::Rect(0, 0, 375, 20));
  EXPECT_EQ(window.hitTest({10, 10}), cover);

  EXPECT_LT(drawn(window).second, 100) << "dark content on the default style";
  ui::StatusBar::setStyle(ui::StatusBarStyle::BlackOpaque);
  EXPECT_EQ(drawn(window).first, QColor(Qt::black));
  ui::Screen::main().setStatusBarHidden(true);
  EXPECT_EQ(drawn(window).first, QColor(Qt::white));
  EXPECT_EQ(drawn(window).second, 255) << "nothing drawn while hidden";
}

}  // namespace
