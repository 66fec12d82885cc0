/*
 * Drives the image preview gallery with pictures served by the local site, covering opening,
 * zooming, closing, saving and addresses that must show nothing. The fixture puts a root
 * controller in a window, and open presents a gallery on it. Downloads and saves take real time,
 * so tests wait for them with pumpUntil, while animations are moved on by hand through the test
 * clock. The photo library, the loading box and the animation clock are shared by the whole
 * process, so the fixture points the library at the test's own folder and clears the box away at
 * the end.
 */
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "core/HVGlobal.h"
#include "platform/AnimationClock.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVImagePreviewViewController.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::HVImagePreviewView;
using hv::HVImagePreviewViewController;

class HVImagePreviewTest : public ScreenSiteTest {
 protected:
  void SetUp() override {
    ScreenSiteTest::SetUp();
    ui::PhotoLibrary::shared().setFolder(tempRoot() / "Pictures");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    // The shared box would outlive this test, so it is dismissed and its animation finished before
    // the base class tears down.
    hv::HVAlertLoadingView::sharedInstance().dismiss();
    ui::AnimationClock::shared().finishAnimations(2);
    ScreenSiteTest::TearDown();
  }
  std::vector<std::string> sitePictures(int count) {
    std::vector<std::string> addresses;
    for (int seed = 1; seed <= count; ++seed) {
      // Seeds start at 1 while gallery positions start at 0, so position 2 shows photo 3.
      addresses.push_back(site().baseUrl() + "/forum-site/photo/" + std::to_string(seed) + "_xgsize.png");
    }
    return addresses;
  }
  std::shared_ptr<HVImagePreviewViewController> open(std::vector<std::string> addresses, int at) {
    auto preview = std::make_shared<HVImagePreviewViewController>(std::move(addresses), at);
    root->presentViewController(preview, false);
    kit::pumpEvents();
    return preview;
  }
  static HVImagePreviewView* page(HVImagePreviewViewController& preview, int at) {
    // Gives null when the position holds no page or another kind of view, so callers assert on it
    // before use.
    return dynamic_cast<HVImagePreviewView*>(preview.pageScrollView()->getCurrentItem(at));
  }
  std::string loadingText() const {
    auto& loading = hv::HVAlertLoadingView::sharedInstance();
    // The marker tells a box that is not on screen from one whose text is empty.
    return loading.isOnScreen() ? loading.overlay()->text() : "<nothing>";
  }

  std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
};

TEST_F(HVImagePreviewTest, OpensAtTheThirdOfFiveFittedToTheWidthAndZoomsAndCloses) {
  auto preview = open(sitePictures(5), 2);
  EXPECT_EQ(preview->numberLabel()->text(), "3/5");
  HVImagePreviewView* third = page(*preview, 2);
  ASSERT_NE(third, nullptr);
  // The large pictures are big: give their download and decoding time.
  ASSERT_TRUE(pumpUntil([&] { return !third->imageView()->image().isNull(); }, std::chrono::seconds(60)));
  const double width = ui::Screen::main().bounds().width();
  EXPECT_EQ(third->imageView()->image().size().width, 1280) << "the large variant";
  // The scale is measured against the picture's own width: a screen 320 wide would give 320 / 1280
  // = 0.25, and the double tap below 0.5.
  EXPECT_DOUBLE_EQ(third->zoomScale(), width / 1280);
  EXPECT_NEAR(third->imageView()->frame().width(), width, 0.5);

  third->onDoubleClickImage();
  ui::AnimationClock::shared().finishAnimations(2);
  EXPECT_DOUBLE_EQ(third->zoomScale(), 2 * width / 1280);
  third->onDoubleClickImage();
  ui::AnimationClock::shared().finishAnimations(2);
  EXPECT_DOUBLE_EQ(third->zoomScale(), width / 1280);

  kit::tap(third);
  kit::advanceTime(0.5);
  ui::AnimationClock::shared().finishAnimations(2);
  EXPECT_EQ(root->presentedViewController(), nullptr) << "a single tap closes the gallery";
}

TEST_F(HVImagePreviewTest, SaveStoresTheLargeVariantAndAMissingPictureSaysSaveFail) {
  auto preview = open(sitePictures(5), 1);
  preview->onclickButton(HVImagePreviewViewController::Save);
  // Read before any events are pumped, so the save's answer cannot have replaced the text yet.
  EXPECT_EQ(loadingText(), hv::HVLocalizedString("save_insave"));
  // The site draws and encodes the 1,280-wide picture first, slow under the sanitizers.
  ASSERT_TRUE(pumpUntil([&] { return !ui::PhotoLibrary::shared().savedPhotos().empty(); }, std::chrono::seconds(20)));
  const auto saved = ui::Image::fromFile(ui::PhotoLibrary::shared().savedPhotos().front().string());
  EXPECT_EQ(saved.size().width, 1280);
  // The photo can be in the library before the box says so, so the text is waited for separately.
  ASSERT_TRUE(pumpUntil([&] {
    ui::AnimationClock::shared().finishAnimations(1);
    return loadingText() == hv::HVLocalizedString("save_success");
  }));

  auto missing = open({site().baseUrl() + "/forum-site/photo/none_xgsize.png"}, 0);
  // The photo saved above is still in the library, so only the box's text can tell that this save
  // failed.
  missing->onclickButton(HVImagePreviewViewController::Save);
  ASSERT_TRUE(pumpUntil([&] {
    ui::AnimationClock::shared().finishAnimations(1);
    return loadingText() == hv::HVLocalizedString("save_fail");
  }));
}

// A double tap on the box hides it while the save goes on; the save's answer comes while it fades.
TEST_F(HVImagePreviewTest, TheSaveBoxHiddenByHandFadesOutWholeWhenTheSaveAnswersMidFade) {
  auto preview = open(sitePictures(2), 0);
  preview->onclickButton(HVImagePreviewViewController::Save);
  auto& loading = hv::HVAlertLoadingView::sharedInstance();
  // A QPointer turns null when its object is deleted, which lets the test tell a box that is still
  // fading from one that is gone.
  QPointer<ui::LoadingOverlay> box(loading.overlay());
  ASSERT_FALSE(box.isNull());
  kit::advanceTime(0.3);
  kit::tap(box->box());  // the hint
  kit::tap(box->box());  // gone
  ASSERT_TRUE(box->isDismissing());
  kit::advanceTime(0.1);
  // The save's answer is shown in a new overlay, so a changed pointer means that it has arrived.
  ASSERT_TRUE(pumpUntil([&] { return loading.overlay() != box.data(); }, std::chrono::seconds(20)));
  EXPECT_FALSE(box.isNull()) << "a fading box is left to go by itself";
  // Together with the 0.1 seconds above, the fade has now had 0.4 seconds, enough for the old box
  // to be deleted while the new one stays up.
  kit::advanceTime(0.3);
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(loadingText(), hv::HVLocalizedString("save_success"));
}

TEST_F(HVImagePreviewTest, FilesOutsideTheAppsFoldersAndEmptyListsShowNothing) {
  // An absolute path, an asset address that climbs out with "..", and a relative path.
  auto preview = open({"/etc/hostname", "assets-library://asset/../secret.png", "relative/x.png"}, 0);
  kit::pumpEvents();
  // Opened at position 0, the gallery already holds the next page too, so both can be checked.
  for (int at : {0, 1}) {
    ASSERT_NE(page(*preview, at), nullptr);
    EXPECT_TRUE(page(*preview, at)->imageView()->image().isNull()) << at;
  }
  // Position 0 does not exist in an empty list, so both buttons must cope with having no current
  // picture and leave the loading box down.
  auto empty = open({}, 0);
  empty->onclickButton(HVImagePreviewViewController::Share);
  empty->onclickButton(HVImagePreviewViewController::Save);
  EXPECT_EQ(loadingText(), "<nothing>");
}

}  // namespace
}  // namespace hvtest
