// Albums, photos and the upload screen against the local site, with the photo picker reading a folder of
// pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/PhotoPicking.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/HVTopicsTour.h"
#include "topics/TopicsScreenTest.h"
#include "topics/albums/HVAlbumListComponentView.h"
#include "topics/albums/HVPhotoListComponentView.h"
#include "topics/albums/HVUploadingPhotoViewController.h"

namespace {

// Drives the album list, the photo list and the upload screen through their own views, then checks
// both what they show and which requests reached the local site. The fixture swaps the picture
// preview for a recorder and gives the photo library six generated pictures. openUpload goes by
// way of openAlbums and the bar button, so it needs kOwner logged in first; one test pushes the
// upload screen by itself to hand it an album of its choice. Loads and screen changes finish only
// once settle or the event pump has run, so the checks come after one of them.
constexpr int kOwner = 5;  // the member with 25 albums, the first of 45 photos

class HVAlbumScreensTest : public hvtest::TopicsScreenTest {
 protected:
  // The base fixture is set up first, since the picture folder is made under its tempRoot().
  // Registering a recorder under the preview's controller name means a tap on a photo leaves its
  // route arguments readable in place of a real preview.
  void SetUp() override {
    TopicsScreenTest::SetUp();
    hv::HVScreenRegistry::shared().registerController<hv::route::ImagePreview>(
        "HVImagePreviewViewController", [](const hv::route::ImagePreview& args) {
          return std::make_shared<hvtest::RecordedRoute>("HVImagePreviewViewController", std::any(args));
        });
    const auto folder = tempRoot() / "Pictures";
    std::filesystem::create_directories(folder);
    // Wide pictures, so the upload has to shrink them.
    for (int i = 0; i < 6; ++i) {
      // Heights run from 1000 to 1500 and the hue moves by 50, so i = 5 gives 1600 by 1500 at hue
      // 250 and no two files are alike. A new QImage holds undefined pixels until fill() sets
      // them.
      QImage picture(1600, 1000 + 100 * i, QImage::Format_RGB32);
      picture.fill(QColor::fromHsv(i * 50, 160, 220));
      picture.save(QString::fromStdString((folder / ("p" + std::to_string(i) + ".jpg")).string()));
    }
    // Handed over once all six files exist, so what the library lists does not depend on when it
    // reads the folder.
    ui::PhotoLibrary::shared().setFolder(folder);
  }

  // The screen is made 320 pt wide before the push, because the column width checked later is
  // worked out from 320. The list is a component inside a general page, so it is reached through
  // the top controller; either cast failing gives null. The pointer does not own the view: stop
  // using it once its page is popped.
  hv::HVAlbumListComponentView* openAlbums(const std::string& uid) {
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    hv::HVNavigationHelper::HVNAvigationHelperPushToAlbumListViewWithUid(uid, nullptr, nullptr);
    settle();
    auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    return page ? dynamic_cast<hv::HVAlbumListComponentView*>(page->componentView()) : nullptr;
  }

  // The top screen's upload or send button, tapped in its bar; a screen it pushes has slid in after.
  bool tapBarButton() {
    // Kept before the events run, as a successful tap may put another controller on top. False
    // means the bar had no such button, which the test of another member's albums relies on.
    const bool found = hv::tapTopBarButton(nav_->topViewController()->view(), "comment");
    ui::testing::pumpEvents();
    ui::testing::advanceTime(0.5);
    return found;
  }

  // Gives null at the first step that fails: no album list, no button in its bar, or some other
  // screen on top afterwards. The button is there only when the logged-in member owns the albums.
  hv::HVUploadingPhotoViewController* openUpload() {
    auto* albums = openAlbums(std::to_string(kOwner));
    if (!albums) return nullptr;
    if (!tapBarButton()) return nullptr;
    return dynamic_cast<hv::HVUploadingPhotoViewController*>(nav_->topViewController());
  }
};

TEST_F(HVAlbumScreensTest, UploadIsOfferedOnOwnAlbumsOnly) {
  hvtest::logInDemoMember(site(), kOwner);
  auto* own = openAlbums(std::to_string(kOwner));
  ASSERT_TRUE(own);
  ASSERT_EQ(own->albums().size(), 20u);
  ASSERT_TRUE(own->getTopBarButtonModel());
  EXPECT_EQ(own->getTopBarButtonModel()->rightTopbarList.at(0)->title,
            hv::HVLocalizedString("uploadingPhoto_uesrCenter_uploading"));
  // At 320 pt this is 305 / 2 = 152.5, floored to 152; the cover's height has to match that
  // floored width.
  EXPECT_EQ(own->waterFallView()->colWidth(), std::floor((320 - 15) / 2.0));
  EXPECT_EQ(own->waterFallView()->itemFrames().at(0).height(), own->waterFallView()->colWidth()) << "square covers";
  own->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(own->albums().size(), 25u);
  EXPECT_EQ(own->waterFallView()->pullState(), 3);
  // Member 2's list then opens directly on the root; `own` is not touched after this.
  nav_->popToRootViewControllerAnimated(false);
  auto* other = openAlbums("2");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->getTopBarButtonModel());
  EXPECT_FALSE(tapBarButton()) << "no upload button in another member's bar";
}

// Follows one path through three screens and checks what each hop hands on: the tapped album's id
// in the photo request, then the tapped index and the full list of addresses in the preview's
// arguments.
TEST_F(HVAlbumScreensTest, APhotoOpensThePreviewAtItsIndexWithBigAddresses) {
  auto* albums = openAlbums(std::to_string(kOwner));
  ASSERT_TRUE(albums);
  albums->didSelectCell(*albums->waterFallView(), *albums, 0);
  settle();
  auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_TRUE(page);
  auto* photos = dynamic_cast<hv::HVPhotoListComponentView*>(page->componentView());
  ASSERT_TRUE(photos);
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_USER_PHOTOLIST").back(), "albumId"),
            albums->albums()[0].albumId);
  // Each load is settled before the next begins, so the second continues from a finished one. All
  // 45 photos have to be in before the tap, as the preview's addresses are counted against them.
  photos->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  photos->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  ASSERT_EQ(photos->photos().size(), 45u);
  EXPECT_EQ(photos->waterFallView()->itemFrames().at(0).height(), photos->waterFallView()->colWidth() + 20);
  photos->didSelectCell(*photos->waterFallView(), *photos, 2);
  settle();
  // The preview is presented over the stack, not pushed, so topViewController() would still be the
  // photo list. The pointer form of any_cast below gives null for other arguments where the value
  // form would throw.
  auto* presented = dynamic_cast<hvtest::RecordedRoute*>(nav_->presentedViewController());
  ASSERT_TRUE(presented);
  const auto* preview = std::any_cast<hv::route::ImagePreview>(&presented->args);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->currentPosition, 2);
  ASSERT_EQ(preview->urls.size(), 45u);
  // Both checks are needed: this one alone would still pass if "xgsize" stayed in the address
  // beside the new part.
  EXPECT_NE(preview->urls[2].find("ferrunBigPreview"), std::string::npos) << preview->urls[2];
  EXPECT_EQ(preview->urls[2].find("xgsize"), std::string::npos);
  // The two sides of the limit: 999 is still shown as it is, 1000 becomes "999+".
  for (const auto& [replies, shown] : {std::pair{"999", "999"}, std::pair{"1000", "999+"}})
    EXPECT_EQ(hv::HVPhotoViewCell::repliesText(replies), shown);
}

// The early steps go in order of what is missing: with nothing chosen the panel asks for an album,
// with an album it asks for a photo, and no file has been sent by then. Each panel is answered
// before the next step, so a later openPanel() cannot be the old one.
TEST_F(HVAlbumScreensTest, FivePicturesGoAsOneUploadThenIntoTheAlbumWithTheCaption) {
  hvtest::logInDemoMember(site(), kOwner);
  auto* upload = openUpload();
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->albumList().size(), 20u) << "every loaded album is offered";
  ASSERT_TRUE(tapBarButton()) << "send";
  ASSERT_TRUE(alerts_->openPanel());
  EXPECT_EQ(alerts_->openPanel()->message(), hv::HVLocalizedString("uploadingPhoto_uesrCenter_pleaseSelectAlbum"));
  alerts_->answer(0);
  // The second album offered, whose id 102 has to turn up in the save request below.
  upload->didSelectRowAtIndexPath(*upload->albumTable(), {0, 1});
  EXPECT_EQ(upload->selectLab()->text(), "猫咪 2");
  upload->uploadingWithObject();
  ASSERT_TRUE(alerts_->openPanel());
  EXPECT_EQ(alerts_->openPanel()->message(), hv::HVLocalizedString("uploadingPhoto_uesrCenter_pleaseSelectPhoto"));
  alerts_->answer(0);
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").empty());

  // Button 102 leads to the photo picker, 101 further down to the camera.
  upload->SelectedImageButtonClick(102);
  ASSERT_TRUE(hvtest::pickNewestPhotos(*nav_, {0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(alerts_->toasts().empty()) << "a sixth is refused";
  ASSERT_EQ(upload->assets().size(), 5u) << "at most five";
  // The refused sixth photo has already left a toast, so only a growing count shows that the
  // camera button added its own.
  const auto toastsBefore = alerts_->toasts().size();
  EXPECT_TRUE(upload->addLab()->isHidden());
  EXPECT_EQ(upload->addBtn()->frame().origin, (ui::Point{8, 66}));
  EXPECT_EQ(upload->backView2()->h(), 124);
  upload->SelectedImageButtonClick(101);
  ASSERT_GT(alerts_->toasts().size(), toastsBefore) << "the camera with a full selection says so";

  upload->textView()->setText("西湖边");
  ASSERT_TRUE(tapBarButton());
  settle();
  const auto files = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(files.size(), 1u);
  // One request carries all five pictures as parts of the same name. The sources are 1600 wide, so
  // a width of at most 800 shows they were shrunk before sending.
  ASSERT_EQ(files[0].files.size(), 5u);
  for (const auto& part : files[0].files) {
    EXPECT_EQ(part.name, "uploadFile[]");
    EXPECT_LE(ui::Image::fromData(part.content).size().width, 800);
  }
  const auto save = site().requestsTo("URL_SUFFIX_SAVE_ALBUM");
  ASSERT_EQ(save.size(), 1u);
  EXPECT_EQ(hvtest::sentField(save[0], "picDesc"), "西湖边");
  EXPECT_EQ(hvtest::sentField(save[0], "albumId"), "102");
  const auto ids = hvtest::sentField(save[0], "ids");
  // The ids are joined by commas, so four commas stand for five ids, one for each file sent.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 4);
  ASSERT_TRUE(alerts_->openPanel());
  EXPECT_EQ(alerts_->openPanel()->message(), hv::HVLocalizedString("uploadingPhoto_uesrCenter_uploadingSuccess"));
  alerts_->answer(0);
  ui::testing::pumpEvents();
  EXPECT_FALSE(dynamic_cast<hv::HVUploadingPhotoViewController*>(nav_->topViewController()));

  // Opened afresh from the site, so the five photos counted are the ones it stored and not what
  // the upload screen remembers.
  hv::HVNavigationHelper::HVNAvigationHelperPushToPhotoListViewWithUid(std::to_string(kOwner), "102", nullptr, nullptr);
  settle();
  auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  auto* photos = page ? dynamic_cast<hv::HVPhotoListComponentView*>(page->componentView()) : nullptr;
  ASSERT_TRUE(photos);
  EXPECT_EQ(photos->photos().size(), 5u);
}

// One bad picture out of five does not stop the rest: four files go out, and the panel joins two
// texts, "4" of "5" sent and then "2" as the unreadable one. That number counts from 1, so
// assets()[1] is named as 2.
TEST_F(HVAlbumScreensTest, APhotoThatCannotBeReadIsNamedInsteadOfASuccess) {
  hvtest::logInDemoMember(site(), kOwner);
  auto* upload = openUpload();
  ASSERT_TRUE(upload);
  upload->didSelectRowAtIndexPath(*upload->albumTable(), {0, 1});
  upload->SelectedImageButtonClick(102);
  ASSERT_TRUE(hvtest::pickNewestPhotos(*nav_, {0, 1, 2, 3, 4}));
  ASSERT_EQ(upload->assets().size(), 5u);
  // The library lists only pictures that decode, so the second one goes bad after it was picked.
  std::ofstream(upload->assets()[1].file(), std::ios::trunc) << "not a picture";
  ASSERT_TRUE(tapBarButton());
  settle();
  ASSERT_EQ(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").at(0).files.size(), 4u);
  ASSERT_TRUE(alerts_->openPanel());
  EXPECT_EQ(alerts_->openPanel()->message(),
            hv::HVLocalizedFormat("uploadingPhoto_uesrCenter_partSuccess", {"4", "5"}) +
                hv::HVLocalizedFormat("uploadingPhoto_uesrCenter_unreadable", {"2"}));
}

// The album is handed to the screen directly, because the usual way in offers only the member's
// own. Member 2 then saves into album 101, and the single save request shows that the screen did
// send it and the refusal came back from the site.
TEST_F(HVAlbumScreensTest, AnotherMembersAlbumIsRefusedAndTheScreenStaysUsable) {
  hvtest::logInDemoMember(site(), 2);
  auto screen = std::make_shared<hv::HVUploadingPhotoViewController>();
  hv::HVAlbumModel foreign;
  foreign.albumId = "101";
  foreign.title = boost::json::value("街拍 1");
  screen->setAlbumList({foreign});
  nav_->pushViewController(screen, false);
  ui::testing::pumpEvents();
  screen->didSelectRowAtIndexPath(*screen->albumTable(), {0, 0});
  screen->SelectedImageButtonClick(102);
  ASSERT_TRUE(hvtest::pickNewestPhotos(*nav_, {0, 1, 2, 3, 4}));
  screen->uploadingWithObject();
  settle();
  ASSERT_EQ(site().requestsTo("URL_SUFFIX_SAVE_ALBUM").size(), 1u);
  ASSERT_TRUE(alerts_->openPanel());
  // Only the success text is ruled out; the wording of the refusal is left open.
  EXPECT_NE(alerts_->openPanel()->message(), hv::HVLocalizedString("uploadingPhoto_uesrCenter_uploadingSuccess"));
  alerts_->answer(0);
  EXPECT_FALSE(screen->isSending()) << "Send works again";
  EXPECT_EQ(screen->assets().size(), 5u) << "photos stay chosen";
}

}  // namespace
