#pragma once
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "core/HVOperationQueue.h"
#include "core/MainThread.h"
#include "platform/AnimationClock.h"
#include "platform/QtMainThread.h"
#include "platform/testing/Testing.h"

namespace hvtest {

// Base fixture of view tests: the one QApplication of the test program, main-thread work on the Qt loop (so
// pumping the loop delivers it), and the animation clock at zero, moved only by hand.
class PlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::testing::ensureApplication(); }
  void SetUp() override {
    hv::MainThread::setInstance(&mainThread_);
    ui::AnimationClock::shared().runManually();
    ui::AnimationClock::shared().reset();
  }
  // Server work a case started ends within it: left running, it could still be on the network at the exit.
  void TearDown() override {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::AnimationClock::shared().reset();
    hv::MainThread::setInstance(nullptr);
  }

 private:
  ui::QtMainThread mainThread_;
};

// The colour a rendered picture has at a point, in points.
inline QColor pixelAt(const QImage& image, double x, double y) {
  const double s = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(x * s), static_cast<int>(y * s));
}

}  // namespace hvtest
