// The photo picker over a drawn library: selections and their limits, the modes, the camera, groups, the
// preview and the square crop, driven through the pages as the member does.
#include <gtest/gtest.h>

#include <fstream>

#include "composer/ComposerScreenTest.h"
#include "composer/photos/HVPhotoAlbumViewCell.h"
#include "composer/photos/HVPhotoEditViewController.h"
#include "composer/photos/HVPhotoGroupViewCell.h"
#include "composer/photos/HVPhotoPreviewViewController.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVPaths.h"
#include "platform/CameraPicker.h"
#include "platform/PhotoLibrary.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TouchSteps.h"
#include "screen-support/routed/PhotoPicking.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVImagePreviewView.h"

namespace hvtest {
namespace {

using hv::HVPhotoAlbumManger;

// Fixture for the picker's tests: it adds a recording delegate to the drawn library, alert sink
// and navigation stack it gets from its base. Each test builds a picker on a pushed host page,
// acts on whichever page is on top and then reads the delegate. A finished pick has to land back
// on the host, so several tests compare the top page with host.get().
class HVPhotoAlbumMangerTest : public ComposerScreenTest {
 protected:
  // Gives the whole localized text with the maximum filled in, so a refusal is matched word for
  // word in whatever language the tests run.
  std::string limitText(int maximum) {
    return hv::HVFormatText(hv::HVLocalizedString("photo_album_alert_error"), {std::to_string(maximum)});
  }
  // Keeps the array's order, so a comparison checks the order of a selection as well as its
  // content.
  std::vector<std::string> names(const std::vector<ui::PhotoAsset>& assets) {
    std::vector<std::string> out;
    for (const auto& asset : assets) out.push_back(asset.fileName());
    return out;
  }
  // The roll runs from oldest to newest, so counting starts at its end: with 16 photos newest(0)
  // is roll[15] and newest(3) is roll[12]. The subtraction is unsigned, so back has to stay below
  // the roll's size.
  std::string newest(int back) { return library_.roll[library_.roll.size() - 1 - static_cast<std::size_t>(back)]; }
  // Page changes take time, so events are pumped and the clock moved 0.6 seconds on before the top
  // page is read. A page of another type gives null; asking for ui::ViewController takes whatever
  // page is there.
  template <class Page>
  Page* top() {
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.6);
    return dynamic_cast<Page*>(nav_->topViewController());
  }
  // The delegate holds the arrays it was handed, not copies: the first test sees picked[0] go
  // empty at a later commit. Read the names of a pick before the next one is committed.
  RecordingPickerDelegate delegate_;
};

TEST_F(HVPhotoAlbumMangerTest, ChecksStayWithinTheMaximumAndACommitEmptiesTheCallersArrayInPlace) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_, 2);
  auto mine = std::make_shared<std::vector<ui::PhotoAsset>>();
  picker.startSelectorWithSelectedAssets(mine);
  // The numbers count back from the newest and are tapped in this order. With a maximum of 2,
  // photos 1 and 0 are taken and 2 is refused, which leaves 1 then 0 for the delegate.
  ASSERT_TRUE(pickNewestPhotos(*nav_, {1, 0, 2}));
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(), std::make_pair(limitText(2), 1.0)) << "the third is refused";
  EXPECT_TRUE(mine->empty()) << "the caller's array is emptied in place";
  ASSERT_EQ(delegate_.picked.size(), 1u);
  EXPECT_EQ(names(*delegate_.picked[0]), (std::vector<std::string>{newest(1), newest(0)})) << "in check order";
  EXPECT_EQ(nav_->topViewController(), host.get());

  // Started again at the maximum: both show checked, a third only once one is unchecked.
  picker.startSelector();
  auto* grid = photoGrid(*nav_);
  ASSERT_TRUE(grid);
  // Cells are looked up by their place in the grid, so count - 1 is the newest photo and count - 3
  // the third newest. Both can be found without scrolling because the grid opens at its end.
  const auto& cells = grid->waterFallView()->visibleViews();
  const int count = static_cast<int>(grid->assets().size());
  EXPECT_TRUE(dynamic_cast<hv::HVPhotoAlbumViewCell*>(cells.at(count - 1))->isChecked());
  EXPECT_FALSE(dynamic_cast<hv::HVPhotoAlbumViewCell*>(cells.at(count - 3))->isChecked());
  const auto toasts = alerts_->toasts().size();
  // Photos 1 and 0 are still checked, so the first tap on 2 is refused with one toast. The tap on
  // 0 unchecks it, and the second tap on 2 then fits. Photo 1 keeps its earlier place, so the
  // result is 1 then 2.
  ASSERT_TRUE(pickNewestPhotos(*nav_, {2, 0, 2}));
  EXPECT_EQ(alerts_->toasts().size(), toasts + 1);
  ASSERT_EQ(delegate_.picked.size(), 2u);
  EXPECT_EQ(names(*delegate_.picked[1]), (std::vector<std::string>{newest(1), newest(2)}));
  EXPECT_TRUE(delegate_.picked[0]->empty()) << "the array handed out before is emptied by the next commit";
}

TEST_F(HVPhotoAlbumMangerTest, OnePickModesStartEmptyAndOddModesWorkAsMultipleChoice) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_, 5);
  const auto one = ui::PhotoLibrary::shared().assets().back();
  for (int mode : {1, 2}) {
    // One photo is handed over as already selected, so an empty selection below shows that these
    // modes drop it, not that there was nothing to drop.
    picker.startSelectorWithType(mode, std::make_shared<std::vector<ui::PhotoAsset>>(1, one));
    auto* grid = photoGrid(*nav_);
    ASSERT_TRUE(grid) << mode;
    EXPECT_TRUE(picker.selectedAssets()->empty()) << mode;
    EXPECT_FALSE(ui::testing::isVisible(grid->doneButton())) << mode;
    EXPECT_FALSE(ui::testing::isVisible(grid->numberButton())) << mode;
    // Leaves by the back button, then lets the page go, so that the next mode starts from the host
    // again.
    grid->onclick(hv::HVPhotoAlbumViewController::BackButton);
    ui::testing::advanceTime(0.6);
    EXPECT_TRUE(picker.selectedAssets()->empty()) << "left without choosing, mode " << mode;
  }
  for (int mode : {3, 8, -1}) {
    picker.startSelectorWithType(mode, std::make_shared<std::vector<ui::PhotoAsset>>(1, one));
    auto* grid = photoGrid(*nav_);
    ASSERT_TRUE(grid) << mode;
    // The two arrays are compared by content: the grid opens with its working selection equal to
    // the picker's selection.
    EXPECT_EQ(*picker.tempSelectedAssets(), *picker.selectedAssets()) << mode;
    EXPECT_TRUE(ui::testing::isVisible(grid->doneButton())) << mode;
    grid->onclick(hv::HVPhotoAlbumViewController::BackButton);
    ui::testing::advanceTime(0.6);
  }
  // The false keeps the helper from finishing the pick itself; the tap alone has to report the
  // photo and close the grid.
  picker.startSelectorWithType(HVPhotoAlbumManger::Single);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {3}, false));
  ASSERT_EQ(delegate_.picked.size(), 1u);
  EXPECT_EQ(names(*delegate_.picked[0]), std::vector<std::string>{newest(3)}) << "one tap completes";
  EXPECT_EQ(top<ui::ViewController>(), host.get());
}

TEST_F(HVPhotoAlbumMangerTest, TheCameraWritesAFileOrSavesToTheRollWithinTheLimit) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_, 2);
  // Before installCamera() the request has to end quietly, with neither a page nor a toast.
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToFile);
  ui::testing::pumpEvents();
  EXPECT_FALSE(nav_->presentedViewController()) << "no camera: nothing";
  EXPECT_TRUE(alerts_->toasts().empty());

  installCamera();
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToFile);
  auto* camera = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
  ASSERT_TRUE(camera);
  // The camera is presented on top of the navigation stack; its presentation is let finish before
  // the picture is taken.
  settle();
  camera->takePicture();
  settle();
  ASSERT_EQ(delegate_.shots.size(), 1u);
  ASSERT_TRUE(delegate_.shots[0].path);
  const std::filesystem::path file(*delegate_.shots[0].path);
  EXPECT_EQ(file.parent_path(), hv::HVPaths::libraryDirectory() / "photo");
  // 400 by 300 is the installed camera's picture, so the file holds the shot at its full size.
  EXPECT_EQ(ui::Image::fromFile(file.string()).pixelSize(), (ui::Size{400, 300}));
  EXPECT_FALSE(nav_->presentedViewController()) << "the camera goes";

  const auto roll = ui::PhotoLibrary::shared().assets().size();
  // One of the two places is taken in advance, so the shot fills the selection exactly and the
  // start after it meets the limit.
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToRoll,
                               std::make_shared<std::vector<ui::PhotoAsset>>(1, ui::PhotoLibrary::shared().assets()[5]));
  camera = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
  ASSERT_TRUE(camera);
  settle();
  camera->takePicture();
  // Saving to the roll finishes later than the shutter, so this waits for the delegate instead of
  // counting on settle().
  ASSERT_TRUE(pumpUntil([&] { return delegate_.shots.size() == 2; }));
  settle();
  EXPECT_FALSE(delegate_.shots[1].path);
  ASSERT_EQ(delegate_.shots[1].assets.size(), 2u) << "the saved photo joins the selection";
  EXPECT_EQ(ui::PhotoLibrary::shared().assets().size(), roll + 1);
  EXPECT_EQ(delegate_.shots[1].assets[1], ui::PhotoLibrary::shared().assets().back());
  // No array is given this time, so the selection left by the last shot stands: two of two. The
  // refusal comes before any camera is presented.
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToRoll);
  EXPECT_FALSE(nav_->presentedViewController()) << "full: no camera";
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(), std::make_pair(limitText(2), 2.0));
}

// Where the machine has no camera, the drawn scene stands in: the camera opens and shoots the scene.
TEST_F(HVPhotoAlbumMangerTest, TheDrawnSceneStandsInForAMissingCamera) {
  if (ui::CameraPicker::isCameraAvailable()) GTEST_SKIP() << "this machine has a camera";
  ui::CameraPicker::setDrawnWhereNone(true);
  EXPECT_FALSE(ui::CameraPicker::isCameraAvailable()) << "a scanner still finds none";
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_, 2);
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToFile);
  auto* camera = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
  ASSERT_TRUE(camera);
  settle();
  // The viewfinder and the written file both measure 720 by 960, so the shot is the scene at the
  // size shown.
  EXPECT_EQ(camera->viewfinder()->image().pixelSize(), (ui::Size{720, 960}));
  camera->takePicture();
  settle();
  ASSERT_EQ(delegate_.shots.size(), 1u);
  ASSERT_TRUE(delegate_.shots[0].path);
  EXPECT_EQ(ui::Image::fromFile(*delegate_.shots[0].path).pixelSize(), (ui::Size{720, 960}));
}

TEST_F(HVPhotoAlbumMangerTest, AShotThatCannotBeWrittenSaysSoAndReportsNothing) {
  installCamera();
  auto host = pushHost();
  // The library folder is made first so that the plain file can be created in it. With that file
  // holding the name "photo", the folder for the shots cannot be made and the write has to fail.
  std::filesystem::create_directories(hv::HVPaths::libraryDirectory());
  std::ofstream(hv::HVPaths::libraryDirectory() / "photo") << "a file where the folder goes";
  HVPhotoAlbumManger picker(host.get(), &delegate_, 5);
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToFile);
  auto* camera = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
  ASSERT_TRUE(camera);
  settle();
  camera->takePicture();
  ui::testing::pumpEvents();
  EXPECT_TRUE(delegate_.shots.empty());
  auto* overlay = hv::HVAlertLoadingView::sharedInstance().overlay();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->text(), hv::HVLocalizedString("save_fail"));
}

TEST_F(HVPhotoAlbumMangerTest, TheGridOpensTheRollAtItsEndAndTheGroupListSwitchesAlbums) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_);
  picker.startSelector();
  auto* grid = photoGrid(*nav_);
  ASSERT_TRUE(grid);
  auto* fall = grid->waterFallView();
  EXPECT_EQ(grid->assets().size(), library_.roll.size());
  // Three columns with gaps of 2 around them use 4 * 2 = 8 of the 320, so a column is floor(312 /
  // 3) = 104 wide and the second item starts at 2 + 104 + 2 = 108.
  EXPECT_EQ(fall->itemFrames().at(1).x(), 2 + fall->colWidth() + 2);
  EXPECT_EQ(fall->colWidth(), std::floor((320 - 8) / 3.0));
  EXPECT_EQ(fall->contentOffset().y, fall->contentSize().height - fall->h()) << "the newest show";
  EXPECT_EQ(grid->footerLabel()->text(),
            hv::HVFormatText(hv::HVLocalizedString("photo_album_alert_all"), {std::to_string(library_.roll.size())}));

  grid->onclick(hv::HVPhotoAlbumViewController::GroupButton);
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(grid->isGroupListShown());
  // The titles are read from the cells in row order. The names with a percent sign and a hash show
  // that an album's name comes through as it is, with its count after it.
  std::vector<std::string> rows;
  for (auto* cell : ui::testing::findViews<hv::HVPhotoGroupViewCell>(grid->groupTableView()))
    rows.push_back(cell->photoAlbumTitle()->text());
  EXPECT_EQ(rows, (std::vector<std::string>{"Camera Roll(16)", "Screenshots(3)", "家人 100%(3)", "旅行 #1(3)"}));
  // Rows count from zero, so row 2 is the third title, and its three photos replace the roll in
  // the same grid.
  grid->didSelectRowAtIndexPath(*grid->groupTableView(), {0, 2});
  ui::testing::advanceTime(0.4);
  EXPECT_FALSE(grid->isGroupListShown());
  EXPECT_EQ(names(grid->assets()), (std::vector<std::string>{"照片 0.jpg", "照片 1.jpg", "照片 2.jpg"}));

  // A long press previews the whole group at the pressed photo.
  ui::testing::longPress(fall->visibleViews().at(1));
  auto* preview = top<hv::HVPhotoPreviewViewController>();
  ASSERT_TRUE(preview);
  // The press was on index 1, shown counting from one. Nothing is checked yet, so opening the
  // preview does not itself select the photo.
  EXPECT_EQ(preview->numberLabel()->text(), "2/3");
  EXPECT_FALSE(preview->delButton()->isSelected());
  preview->onclick(hv::HVPhotoPreviewViewController::CheckButton);
  EXPECT_TRUE(preview->delButton()->isSelected());
  EXPECT_EQ(preview->numberButton()->titleLabel()->text(), "1");
  // Done here commits the selection and leaves both the preview and the grid, not just the top
  // page.
  preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
  EXPECT_EQ(top<ui::ViewController>(), host.get()) << "done returns to the picker's owner";
  ASSERT_EQ(delegate_.picked.size(), 1u);
  EXPECT_EQ(names(*delegate_.picked[0]), std::vector<std::string>{"照片 1.jpg"});
}

TEST_F(HVPhotoAlbumMangerTest, ThePreviewOfTheSelectionUnchecksAndCommitsWhatIsLeft) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_);
  const auto all = ui::PhotoLibrary::shared().assets();
  // The start serves only to hand over the newest three as the selection: no camera is installed
  // here, and the preview is opened from the picker next.
  picker.startSelectorWithType(HVPhotoAlbumManger::CameraToFile,
                               std::make_shared<std::vector<ui::PhotoAsset>>(all.end() - 3, all.end()));
  picker.startPreview(7);
  auto* preview = top<hv::HVPhotoPreviewViewController>();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->numberLabel()->text(), "1/3") << "a position beyond the last opens the first";
  EXPECT_TRUE(preview->delButton()->isSelected());
  // The check button toggles. The first of the three is showing and checked, so this drops
  // all[size - 3] and leaves the last two in their order.
  preview->onclick(hv::HVPhotoPreviewViewController::CheckButton);
  preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
  ASSERT_EQ(delegate_.picked.size(), 1u);
  EXPECT_EQ(names(*delegate_.picked[0]), (std::vector<std::string>{all[all.size() - 2].fileName(), all.back().fileName()}));
}

// Adds the crop page to the picker's fixture. The checks compare what the page draws with the
// picture the delegate receives, so they hold at whatever zoom and offset the page is left.
class HVPhotoCropTest : public HVPhotoAlbumMangerTest {
 protected:
  // The crop page for the roll's photo that many from the newest, its picture in.
  hv::HVPhotoEditViewController* openCrop(HVPhotoAlbumManger& picker, int back) {
    picker.startSelectorWithType(HVPhotoAlbumManger::SquareCrop);
    if (!pickNewestPhotos(*nav_, {back}, false)) return nullptr;
    auto* crop = top<hv::HVPhotoEditViewController>();
    // The picture arrives after the page, and until then the content has no width. Zooming or
    // cutting out earlier would work on nothing, so the helper waits, and gives null if the page
    // or picture does not come.
    if (!crop || !pumpUntil([&] { return crop->imagePreviewView()->contentSize().width > 0; })) return nullptr;
    return crop;
  }
  // The window's drawing and the cut-out, both at the window's size, agree at a grid of points.
  void expectCutOutMatchesWindow(hv::HVPhotoEditViewController& crop) {
    auto* window = crop.imagePreviewView();
    // The drawing is taken first, because the cut-out finishes the pick and the page leaves.
    const QImage shown = window->renderImage(1.0);
    crop.onClickCutout();
    ASSERT_FALSE(delegate_.crops.empty());
    // The cut-out comes in the photo's own pixels; stretched to the window's size, the same x and
    // y mean the same spot in both.
    const QImage cut = ui::Image::fromData(delegate_.crops.back()).pixels().scaled(shown.size());
    // Points every 60 pixels, starting 20 in from the edges, are enough to notice a shifted,
    // turned or wrongly scaled cut-out. The margin of 40 levels leaves room for scaling and
    // compression.
    for (int y = 20; y < shown.height(); y += 60) {
      for (int x = 20; x < shown.width(); x += 60) {
        const QColor a = shown.pixelColor(x, y), b = cut.pixelColor(x, y);
        EXPECT_NEAR(a.red(), b.red(), 40) << x << "," << y;
        EXPECT_NEAR(a.green(), b.green(), 40) << x << "," << y;
      }
    }
  }
};

TEST_F(HVPhotoCropTest, TheCutOutIsTheSquareShownAtTheSmallestZoomAndAfterADoubleTapAPinchAndAPan) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_);
  ASSERT_EQ(newest(1), library_.turned6) << "a portrait picture, 480 by 640 once turned";
  auto* crop = openCrop(picker, 1);
  ASSERT_TRUE(crop);
  // At the smallest zoom the photo's width of 480 fills the window, so the square is 480 on a side
  // and starts at the photo's top.
  EXPECT_EQ(crop->cropRect(), (ui::Rect{0, 0, 480, 480}));
  expectCutOutMatchesWindow(*crop);
  EXPECT_EQ(ui::Image::fromData(delegate_.crops.back()).pixelSize(), (ui::Size{480, 480}));
  EXPECT_EQ(top<ui::ViewController>(), host.get());

  crop = openCrop(picker, 1);
  ASSERT_TRUE(crop);
  auto* window = crop->imagePreviewView();
  window->onDoubleClickImage();
  ui::testing::advanceTime(0.6);
  // The double tap doubled the zoom, so the window covers 480 / 2 = 240 photo pixels. Scrolled to
  // the far corner, the square starts at 480 - 240 = 240 across and 640 - 240 = 400 down.
  window->setContentOffset({window->contentSize().width - window->w(), window->contentSize().height - window->h()});
  EXPECT_EQ(crop->cropRect().size, (ui::Size{240, 240}));
  EXPECT_NEAR(crop->cropRect().x(), 240, 0.5);
  EXPECT_NEAR(crop->cropRect().y(), 400, 0.5);
  // Pinched closer still and panned back a little: the cut-out is still what shows.
  ui::testing::pinch(window, 1.4);
  // The width follows from the zoom: the photo's 480 pixels spread over the content's width, and
  // the window shows its share of them.
  EXPECT_NEAR(crop->cropRect().width(), 480 * window->w() / window->contentSize().width, 0.5);
  window->setContentOffset({window->contentOffset().x / 2, window->contentOffset().y / 2});
  expectCutOutMatchesWindow(*crop);
}

TEST_F(HVPhotoCropTest, ALandscapePhotoAtTheSmallestZoomGivesTheWholePhoto) {
  auto host = pushHost();
  HVPhotoAlbumManger picker(host.get(), &delegate_);
  auto* crop = openCrop(picker, 0);
  ASSERT_TRUE(crop);
  crop->onClickCutout();
  ASSERT_EQ(delegate_.crops.size(), 1u);
  // The square window is not filled from top to bottom here, and the result keeps the photo's
  // bounds: no bars are added and no sides cut off.
  EXPECT_EQ(ui::Image::fromData(delegate_.crops[0]).pixelSize(), (ui::Size{640, 480}));
}

}  // namespace
}  // namespace hvtest
