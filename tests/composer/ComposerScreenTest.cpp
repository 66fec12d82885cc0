/*
 * Builds and clears the surroundings for composer tests: a phone-sized screen, a generated photo
 * library, recorded alerts, and no camera until a test installs one. Most of this is process-wide
 * state, so TearDown resets the camera and the library folder. The member fixture adds a logged-in
 * member and waits for the settings to arrive.
 */
#include "composer/ComposerScreenTest.h"

#include <QByteArray>

#include "composer/ComposerRegistration.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "platform/CameraPicker.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/SiteMember.h"

namespace hvtest {

void ComposerScreenTest::SetUp() {
  // Before the window is made, so it takes the phone's size.
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  RoutedScreenTest::SetUp();
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  library_ = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  ui::PhotoLibrary::shared().setFolder(library_.folder);
  ui::CameraPicker::setSourceFactory({});
}

void ComposerScreenTest::TearDown() {
  // The window goes first, while the sink and the library its screens may use are still in place.
  closeWindow();
  ui::CameraPicker::setSourceFactory({});
  ui::CameraPicker::setDrawnWhereNone(false);
  ui::PhotoLibrary::shared().setFolder({});
  alerts_.reset();
  RoutedScreenTest::TearDown();
}

void ComposerScreenTest::installCamera() {
  ui::CameraPicker::setSourceFactory([] {
    return std::make_unique<ui::ImageCameraSource>(ui::Image(ui::testing::drawPhoto(77, {400, 300})));
  });
}

void ComposerScreenTest::settle(double seconds) {
  ui::testing::advanceTime(seconds);
  // Moving the clock can start new work, so the queue is drained after it; pumping then lands the
  // answers, and the last step of the clock runs the animations they begin.
  pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
  ui::testing::pumpEvents();
  ui::testing::advanceTime(0.5);
}

std::shared_ptr<ui::ViewController> ComposerScreenTest::pushHost() {
  auto host = std::make_shared<ui::ViewController>();
  nav_->pushViewController(host, false);
  ui::testing::pumpEvents();
  return host;
}

void ComposerMemberTest::SetUp() {
  ComposerScreenTest::SetUp();
  hv::registerComposerScreens();
  logInDemoMember(site(), 2);
  hv::setConnectionProbeForTesting("127.0.0.1", site().port());
  hv::HVUserData::sharedInstance().loadData();
  // loadData is answered later, hence the wait. If it fails, gtest skips the test body.
  ASSERT_TRUE(pumpUntil([] { return hv::HVUserData::sharedInstance().userSettings().hasSettings(); }));
}

void ComposerMemberTest::TearDown() {
  hv::setConnectionProbeForTesting("", 0);
  ComposerScreenTest::TearDown();
}

std::string ComposerMemberTest::unescape(const std::string& text) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

}  // namespace hvtest
