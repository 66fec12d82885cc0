// The scanner screen on frames a test camera pushes, with codes drawn by libqrencode.
#include <gtest/gtest.h>
#include <qrencode.h>

#include <QImage>
#include <QPainter>

#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "platform/CameraPicker.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "web/WebPageTest.h"
#include "web/scan/HVQRCodeComponentView.h"

namespace {

using hv::HVQRCodeComponentView;

// What the screen's camera was asked to do, and a way to push it frames.
struct Feed {
  // Set by start and emptied by stop, so an empty function means the camera is not running.
  std::function<void(const ui::Image&)> frame;
  // Not owning: the source sets it when built and clears it when destroyed, which assumes one
  // source alive at a time.
  ui::CameraSource* source = nullptr;
  int started = 0;
  int stopped = 0;
};

class PushedFrames : public ui::CameraSource {
 public:
  // The feed is shared with the fixture, so the counts can still be read after the screen has
  // destroyed its camera.
  explicit PushedFrames(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) { feed_->source = this; }
  ~PushedFrames() override { feed_->source = nullptr; }
  void start(std::function<void(const ui::Image&)> frame) override {
    ++feed_->started;
    feed_->frame = std::move(frame);
  }
  void stop() override {
    ++feed_->stopped;
    feed_->frame = nullptr;
  }
  void capture(std::function<void(const ui::Image&)> done) override { done({}); }

 private:
  std::shared_ptr<Feed> feed_;
};

// A 1280×720 camera frame with a QR code of `text` centred at (x, y), 8 pixels a module.
QImage frameWithCode(const std::string& text, int x = 640, int y = 310) {
  QImage frame(1280, 720, QImage::Format_RGB32);
  frame.fill(Qt::white);
  if (text.empty()) return frame;
  // Version 0 lets the library pick the smallest code that fits, and 8-bit mode carries the UTF-8
  // bytes of Chinese text unchanged.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  QPainter painter(&frame);
  const int module = 8;
  // Centres the code: one of 29 modules is 232 pixels wide, so for x = 640 it starts at 640 − 116
  // = 524.
  const int left = x - code->width * module / 2;
  const int top = y - code->width * module / 2;
  for (int row = 0; row < code->width; ++row) {
    for (int column = 0; column < code->width; ++column) {
      // Only the lowest bit of a module's byte is its colour; the library keeps other facts about
      // the module in the higher bits.
      if (code->data[row * code->width + column] & 1) {
        painter.fillRect(left + column * module, top + row * module, module, module, Qt::black);
      }
    }
  }
  QRcode_free(code);
  return frame;
}

class HVQRCodeComponentViewTest : public hvtest::WebPageTest {
 protected:
  void SetUp() override {
    WebPageTest::SetUp();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    // Installed before a scanner opens, since the screen gets its camera from this factory. It
    // captures the feed itself and not the fixture.
    ui::CameraPicker::setSourceFactory([feed = feed_] { return std::make_unique<PushedFrames>(feed); });
  }
  void TearDown() override {
    // Both settings are static and would otherwise carry over into the next test.
    ui::CameraPicker::setSourceFactory({});
    ui::CameraPicker::setDrawnWhereNone(false);
    WebPageTest::TearDown();
  }

  HVQRCodeComponentView* openScanner(bool handBack) {
    hv::HVNavigationHelper::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(handBack);
    ui::testing::pumpEvents();
    // These 0.05 s already move the scan line, which the geometry test allows for.
    ui::testing::advanceTime(0.05);
    auto* container = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    return container ? dynamic_cast<HVQRCodeComponentView*>(container->componentView()) : nullptr;
  }
  void push(const QImage& frame) {
    if (feed_->frame) feed_->frame(ui::Image(frame));
  }
  // Pushes the frame until the screen has gone, or gives up.
  bool scanUntilClosed(const QImage& frame, ui::ViewController* scanner) {
    // The frame is pushed again on each turn, so a reading need not come from the first one. The
    // scanner pointer is only compared, never followed, as its screen may already be destroyed.
    return pumpUntil(
        [&] {
          push(frame);
          return nav_->topViewController() != scanner;
        },
        std::chrono::seconds(10));
  }

  std::shared_ptr<Feed> feed_ = std::make_shared<Feed>();
};

TEST_F(HVQRCodeComponentViewTest, TheWindowAndHintFollowTheScreen) {
  auto* scanner = openScanner(false);
  ASSERT_TRUE(scanner && scanner->readerView());
  EXPECT_EQ(scanner->readerView()->frame(), (ui::Rect{0, 0, 320, 504}));
  const auto g = HVQRCodeComponentView::geometry();
  EXPECT_DOUBLE_EQ(g.side, 240);
  EXPECT_DOUBLE_EQ(g.top, 97) << "(504 − 240 − 70) / 2";
  // The line sweeps 240 points in 3 s, so the 0.05 s spent in openScanner moved it by 4; one more
  // point is slack.
  EXPECT_NEAR(scanner->scanLine()->frame().y(), 97, 240 * 0.05 / 3 + 1) << "at the window's top edge";
  EXPECT_DOUBLE_EQ(scanner->hintLabel()->font().pointSize(), 14) << "a 320 pt screen";
  EXPECT_EQ(scanner->hintLabel()->text(), hv::HVLocalizedString("scan_qrcode_info"));
  EXPECT_TRUE(scanner->cameraMessage()->isHidden());
  EXPECT_EQ(feed_->started, 1);
  // With the 0.05 s before it this makes 1.5 s, half of the 3 s sweep, hence 120 points below the
  // top.
  ui::testing::advanceTime(1.45);
  EXPECT_NEAR(scanner->scanLine()->frame().y(), 97 + 120, 2) << "halfway down after half the sweep";
}

TEST_F(HVQRCodeComponentViewTest, APlainTextCodeOpensTheBrowserOnHttpAndTheText) {
  auto* scanner = openScanner(false);
  ASSERT_TRUE(scanner);
  const auto screen = nav_->topViewController();
  push(frameWithCode(""));
  // The scheme is cut off so that the code holds plain text, and the browser's address must show
  // it put back.
  const std::string text = site().baseUrl().substr(std::string("http://").size()) + "/web/next.html";
  ASSERT_TRUE(scanUntilClosed(frameWithCode(text), screen));
  auto* browser = dynamic_cast<hv::HVWebViewController*>(nav_->topViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->webAppComponentView()->url(), "http://" + text);
  EXPECT_EQ(nav_->viewControllers().size(), 2u) << "the scanner went before the browser came";
  EXPECT_GE(feed_->stopped, 1);
}

TEST_F(HVQRCodeComponentViewTest, ACodeOutsideTheWindowIsNotRead) {
  auto* scanner = openScanner(false);
  ASSERT_TRUE(scanner);
  const auto screen = nav_->topViewController();
  // This code is 21 modules or 168 pixels wide, so it spans 66 to 234 across the frame. The
  // window, 40 points in on the 320-point reader, begins near pixel 469.
  const QImage corner = frameWithCode("corner", 150, 150);
  for (int i = 0; i < 20; ++i) {
    push(corner);
    // A condition that never holds makes this a plain wait: 20 rounds of 20 ms give the reader
    // time to find the code if it looked there.
    pumpUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  EXPECT_EQ(nav_->topViewController(), screen);
}

TEST_F(HVQRCodeComponentViewTest, NoCameraOrAFailingOneShowsTheMessage) {
  ui::CameraPicker::setSourceFactory({});
  // The drawn scene that stands in for photos holds no code to read.
  ui::CameraPicker::setDrawnWhereNone(true);
  // With the test factory gone, a machine may still have a camera of its own; this half is then
  // skipped and the failing camera below is still tested.
  if (!ui::CameraPicker::isCameraAvailable()) {
    auto* bare = openScanner(false);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->cameraMessage()->isHidden());
    EXPECT_EQ(bare->cameraMessage()->text(), hv::HVLocalizedString("scan_qrcode_no_camera"));
    nav_->popViewControllerAnimated(false);
  }
  ui::CameraPicker::setSourceFactory([feed = feed_] { return std::make_unique<PushedFrames>(feed); });
  auto* scanner = openScanner(false);
  ASSERT_TRUE(scanner && feed_->source);
  feed_->source->didFail();
  EXPECT_FALSE(scanner->cameraMessage()->isHidden());
  // stop empties the function, so this shows that the failure led the screen to stop its source.
  EXPECT_FALSE(feed_->frame) << "the camera is stopped";
}

TEST_F(HVQRCodeComponentViewTest, AHandedBackCodeAnswersOnlyTheAskingPageASecondLater) {
  // This page stays open beside the asking one, so an answer sent to all pages would be recorded
  // twice.
  auto other = openBrowser(site().baseUrl() + "/web/bridge.html");
  auto asking = openBrowser(pageWithCalls(site().baseUrl(), "next.html", {"tessaly://scan"}));
  ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController()) != nullptr; },
                        std::chrono::seconds(20)));
  ui::testing::advanceTime(0.05);
  const auto screen = nav_->topViewController();
  ASSERT_TRUE(scanUntilClosed(frameWithCode("二维码 text"), screen));
  EXPECT_EQ(nav_->topViewController(), asking.get());
  // Either page may still be posting what it recorded before; only scan answers count here.
  const auto scanAnswers = [&] {
    auto all = records(site());
    std::erase_if(all, [](const hvtest::PageRecord& r) { return r.name != "scanCallBack"; });
    return all;
  };
  // The notice has to be delivered before the clock moves, so that the 0.9 s and 0.1 s below count
  // from it.
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));  // the result's notice is delivered
  ui::testing::advanceTime(0.9);
  pumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_TRUE(scanAnswers().empty()) << "not before a second";
  ui::testing::advanceTime(0.1);
  ASSERT_TRUE(waitForRecord(site(), "scanCallBack"));
  // Leaves time for a second, unwanted answer to reach the site before the answers are counted.
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  const auto seen = scanAnswers();
  ASSERT_EQ(seen.size(), 1u) << "only the asking page";
  EXPECT_EQ(seen[0].page, "/web/next.html");
  EXPECT_EQ(seen[0].payload.at("url"), "二维码 text");
  EXPECT_EQ(seen[0].payload.at("errmsg"), "OK");
}

}  // namespace
