// Profile editing and the registration completion against the site: an avatar picked from the drawn library and
// cropped, uploaded and stored with the gender; failures, retries and the screens left afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "SiteReplies.h"
#include "account/AccountScreenTest.h"
#include "account/login/HVRegistCompleteViewController.h"
#include "account/user/HVUserSettingViewController.h"
#include "composer/photos/HVPhotoEditViewController.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/PhotoPicking.h"
#include "support/SiteMember.h"
#include "widgets/HVImagePreviewView.h"
#include "widgets/HVSexBtnView.h"

namespace hvtest {
namespace {

constexpr const char* kUpload = "URL_SUFFIX_UPLOAD_AVATAREX";
// Despite its name, this address takes the profile save: the requests read from it here have type
// "info" and carry the gender and, if one was picked, the avatar.
constexpr const char* kProfile = "URL_SUFFIX_UPDATE_PASSWORD";

// Sets up member 2, logged in with a known avatar, and a generated photo library to pick from. The
// tests follow one path: pick and crop a picture, save, upload it, send the profile with the
// uploaded path, then leave the screen. Requests recorded by the site show how far a save got, and
// its database shows what was stored.
class HVProfileEditTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    library_ = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
    ui::PhotoLibrary::shared().setFolder(library_.folder);
    // Registered by name because openCompletion() reaches this screen through the navigation
    // helper instead of constructing it.
    hv::HVScreenRegistry::shared().registerController<hv::route::NoArgs>(
        "HVRegistCompleteViewController",
        [](const hv::route::NoArgs&) { return std::make_shared<hv::HVRegistCompleteViewController>(); });
    logInDemoMember(site(), 2);
    // The record as a login stores it, the avatar a whole address.
    auto& session = hv::HVUserData::sharedInstance();
    avatar_ = site().baseUrl() + "/avatar/2.png";
    boost::json::object record{{"uid", "2"}, {"avator", avatar_}};
    // The token and secret of the real login are copied before resetForTesting() puts this record
    // in place of the session. The record has no "sex", so a value found there later was written
    // by a save.
    for (const char* key : {"token", "secret", "userName"}) record[key] = session.currentUserValue(key).value_or("");
    session.resetForTesting({{"currentUid", "2"}, {"2", std::move(record)}});
  }

  template <class Screen>
  Screen* topScreen() {
    // Null when another kind of screen is on top, so the tests use it both to find a screen and to
    // show that it has closed.
    return dynamic_cast<Screen*>(nav_->topViewController());
  }
  hv::HVUserSettingViewController* openEditing(const std::string& sex) {
    hv::HVNavigationHelper::HVNavigationHelperPushToChangeUserInfoWithUmail(std::string("me@example.org"), sex);
    settle();
    return topScreen<hv::HVUserSettingViewController>();
  }
  // The album button, the newest photo of the roll, the crop's cut-out: back on the screen with the square.
  void pickFromAlbum(hv::HVAvatarEditor& editor) {
    // The ASSERTs in here end only this helper, not the calling test, so a caller that needs the
    // picture has to check for it afterwards.
    ui::testing::tap(editor.albumButton());
    ASSERT_TRUE(pickNewestPhotos(*nav_, {0}, false));
    ui::testing::advanceTime(0.6);
    auto* crop = topScreen<hv::HVPhotoEditViewController>();
    ASSERT_NE(crop, nullptr);
    // Waits until the preview has a size, meaning the photo has been loaded; before that there is
    // nothing to cut out.
    ASSERT_TRUE(pumpUntil([&] { return crop->imagePreviewView()->contentSize().width > 0; }));
    crop->onClickCutout();
    settle();
  }
  // Returns right after the tap, so reaching the end means no button has this title. FAIL() needs
  // a function that returns void.
  static void tapGender(hv::HVSexBtnView& chooser, const std::string& title) {
    for (auto* b : ui::testing::findViews<ui::Button>(&chooser))
      if (b->currentTitle() == title) {
        ui::testing::tap(b);
        return;
      }
    FAIL() << "no " << title;
  }
  // Keeps a field that was not sent (nullopt) apart from one sent empty. A save without a picture
  // must leave the avatar out altogether.
  static std::optional<std::string> sent(const forumsite::RecordedRequest& request, const char* key) {
    const auto found = request.fields.find(key);
    return found == request.fields.end() ? std::nullopt : std::optional(found->second);
  }
  boost::json::value storedAccount(std::int64_t uid) {
    // front() needs a row, so the uid must be that of an existing account.
    return site().db().query("SELECT avatar, gender FROM accounts WHERE uid = ?", {uid}).front();
  }
  // The picture at the address, as the app's image cache fetches it.
  ui::Image fetched(const std::string& url) {
    std::optional<ui::Image> image;
    ui::ImageCache::shared().load(url, [&](const ui::Image& got) { image = got; });
    pumpUntil([&] { return image.has_value(); });
    // If the picture never arrives, the result is an empty image, which the caller catches with
    // isNull().
    return image.value_or(ui::Image());
  }
  void failNextUpload() {
    // Only one upload fails; the next one reaches the site's normal handling, so a retry can
    // succeed.
    site().inject(kUpload, {.body = boost::json::serialize(forumsite::SiteReplies::failure("头像上传失败")),
                            .times = 1});
  }

  ui::testing::GeneratedPhotoLibrary library_;
  std::string avatar_;
};

TEST_F(HVProfileEditTest, AnAlbumAvatarIsUploadedStoredWithTheGenderAndShownFromTheSite) {
  const auto oldAvatar = avatar_;
  auto* screen = openEditing("1");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(ui::testing::findViewWithText(screen->view(), "me@example.org"));
  // The old avatar has to be in the cache at this point, or the later checks that it has been
  // dropped would prove nothing.
  ASSERT_TRUE(pumpUntil([&] { return ui::ImageCache::shared().imageFromMemoryCache(oldAvatar).has_value(); }))
      << "the member's avatar is shown first";
  pickFromAlbum(*screen->avatarEditor());
  ASSERT_EQ(nav_->topViewController(), screen) << "the crop returns to the screen";
  EXPECT_TRUE(screen->avatarEditor()->upDateImage());
  // Copied before saving, because the screen and its editor close once the save succeeds.
  const ui::Image picked = screen->avatarEditor()->avatarView()->image();
  tapGender(*screen->sexBtnView(), "女");
  ui::testing::tap(screen->saveButton());
  ui::testing::tap(screen->saveButton());
  settle();

  ASSERT_EQ(site().requestsTo(kUpload).size(), 1u) << "a second tap while saving sends nothing";
  const auto saves = site().requestsTo(kProfile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(sent(saves[0], "type"), "info");
  EXPECT_EQ(sent(saves[0], "gender"), "2");
  const auto path = sent(saves[0], "avatar").value_or("");
  const auto account = storedAccount(2);
  // The path sent with the profile must be the one stored for the account, which links the upload
  // to the save that followed it.
  EXPECT_EQ(account.at("avatar").as_string(), path);
  EXPECT_EQ(account.at("gender").as_int64(), 2);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("sex"), "2");
  // The old avatar must leave both memory and disk; a copy in either could still be shown in place
  // of the new picture.
  EXPECT_FALSE(ui::ImageCache::shared().imageFromMemoryCache(oldAvatar).has_value());
  EXPECT_FALSE(std::filesystem::exists(ui::ImageCache::shared().diskPathFor(oldAvatar)));

  const ui::Image shown = fetched(path);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixels().size(), picked.pixels().size()) << "a square under 800 keeps its size";
  // JPEG is lossy, so the middle pixels are compared with a tolerance on the sum of the three
  // channel differences. Being off by 10 in each gives 30 and passes; 15 in each gives 45 and
  // fails.
  const QColor sentMiddle = picked.pixels().pixelColor(picked.pixels().rect().center());
  const QColor siteMiddle = shown.pixels().pixelColor(shown.pixels().rect().center());
  EXPECT_LT(std::abs(sentMiddle.red() - siteMiddle.red()) + std::abs(sentMiddle.green() - siteMiddle.green()) +
                std::abs(sentMiddle.blue() - siteMiddle.blue()),
            40)
      << "the site serves the picture sent, as JPEG";
  EXPECT_EQ(alerts_->alerts().back().message, "资料已保存");
  // The pointer is only compared, never followed, since the closed screen may already be
  // destroyed.
  EXPECT_NE(nav_->topViewController(), screen) << "the screen closes";
}

TEST_F(HVProfileEditTest, AFailedUploadAlertsSendsNoProfileAndARetryUploadsAgain) {
  auto* screen = openEditing("1");
  ASSERT_NE(screen, nullptr);
  pickFromAlbum(*screen->avatarEditor());
  failNextUpload();
  ui::testing::tap(screen->saveButton());
  settle();
  EXPECT_EQ(alerts_->alerts().back().message, "头像上传失败");
  // The upload comes first and the profile depends on it: when it fails, no save may go out, not
  // even for the gender alone.
  EXPECT_TRUE(site().requestsTo(kProfile).empty());
  // The button must not stay selected after a failure; the retry below needs it to take a tap
  // again.
  EXPECT_FALSE(screen->saveButton()->isSelected());
  EXPECT_TRUE(screen->avatarEditor()->upDateImage()) << "the picture is kept";

  closeAlerts();
  ui::testing::tap(screen->saveButton());
  settle();
  // The failed attempt is counted too, so two means the retry sent the kept picture again.
  EXPECT_EQ(site().requestsTo(kUpload).size(), 2u);
  ASSERT_EQ(site().requestsTo(kProfile).size(), 1u);
  EXPECT_TRUE(sent(site().requestsTo(kProfile)[0], "avatar").has_value());
  EXPECT_EQ(topScreen<hv::HVUserSettingViewController>(), nullptr);
}

TEST_F(HVProfileEditTest, WithoutAPictureOnlyTheGenderGoesAndARefusedSaveKeepsTheScreen) {
  auto* screen = openEditing("1");
  ASSERT_NE(screen, nullptr);
  // With no picture there is no upload, so the refusal is placed on the profile request, the only
  // one this save makes.
  site().inject(kProfile, {.body = boost::json::serialize(forumsite::SiteReplies::failure("不允许修改")), .times = 1});
  ui::testing::tap(screen->saveButton());
  settle();
  EXPECT_TRUE(site().requestsTo(kUpload).empty());
  ASSERT_EQ(site().requestsTo(kProfile).size(), 1u);
  const auto save = site().requestsTo(kProfile)[0];
  EXPECT_EQ(sent(save, "gender"), "1") << "the gender passed in goes unchanged";
  EXPECT_FALSE(sent(save, "avatar").has_value());
  EXPECT_EQ(topScreen<hv::HVUserSettingViewController>(), screen);
  EXPECT_FALSE(screen->saveButton()->isSelected());
  // Guards the back() on the next line, which must not be called on an empty list.
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_NE(alerts_->alerts().back().message, "资料已保存");
}

// Adds the stack in which the completion screen is opened after a registration. Leaving it must
// close the screen itself and the two below it, so every test that leaves compares the top with
// base_.
class HVRegistCompleteTest : public HVProfileEditTest {
 protected:
  // Two screens under the completion, as the login page and the form stand when the form opens it.
  hv::HVRegistCompleteViewController* openCompletion() {
    // Remembered before the pushes. The stack becomes base, two blank screens and the completion,
    // so closing three lands exactly on base_; closing only two would leave a blank screen on top.
    base_ = nav_->topViewController();
    for (int i = 0; i < 2; ++i) nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
    hv::HVNavigationHelper::HVNavigationHelperPushToRegistCompleteView();
    settle();
    return topScreen<hv::HVRegistCompleteViewController>();
  }
  ui::ViewController* base_ = nullptr;
};

TEST_F(HVRegistCompleteTest, SeeLaterSendsNothingAndLeavesThreeScreens) {
  auto* screen = openCompletion();
  ASSERT_NE(screen, nullptr);
  ui::testing::tap(screen->seeLaterButton());
  settle();
  EXPECT_EQ(nav_->topViewController(), base_);
  EXPECT_TRUE(site().requestsTo(kProfile).empty());
}

TEST_F(HVRegistCompleteTest, AnAvatarAndGenderAreStoredByTheSiteAndThreeScreensClose) {
  auto* screen = openCompletion();
  ASSERT_NE(screen, nullptr);
  pickFromAlbum(*screen->avatarEditor());
  tapGender(*screen->sexBtnView(), "男");
  // The first save fails at the upload and must leave the screen open with its picture and gender,
  // because the second save below picks neither again.
  failNextUpload();
  ui::testing::tap(screen->saveButton());
  settle();
  EXPECT_EQ(alerts_->alerts().back().message, "头像上传失败");
  EXPECT_EQ(topScreen<hv::HVRegistCompleteViewController>(), screen);
  closeAlerts();

  // Taken just before the save that succeeds. Unlike the profile editing screen, which writes the
  // new sex to the session, this one must leave the value as it was.
  const auto storedSex = hv::HVUserData::sharedInstance().currentUserValue("sex");
  ui::testing::tap(screen->saveButton());
  settle();
  const auto saves = site().requestsTo(kProfile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(sent(saves[0], "gender"), "1");
  const auto account = storedAccount(2);
  // The "none" fallback matches no stored path, so a save without an avatar field fails the
  // comparison.
  EXPECT_EQ(account.at("avatar").as_string(), sent(saves[0], "avatar").value_or("none"));
  EXPECT_EQ(account.at("gender").as_int64(), 1);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("sex"), storedSex) << "the session is left alone";
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(), std::make_pair(std::string("修改成功"), 1.0)) << "the site's own text";
  EXPECT_EQ(nav_->topViewController(), base_);
}

TEST_F(HVRegistCompleteTest, UntouchedItSendsGenderZeroOnlyOnceAndANewAccountShowsTheDrawnHead) {
  // This record has no avatar, as for a fresh account, so the editor has to fall back to the drawn
  // head.
  hv::HVUserData::sharedInstance().resetForTesting(
      {{"currentUid", "2"}, {"2", {{"uid", "2"}, {"token", "x"}, {"userName", "新会员"}}}});
  auto* screen = openCompletion();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->avatarEditor()->avatarView()->image().pixels() ==
              ui::Image::named("fr_forum_head.png").pixels());
  EXPECT_TRUE(ui::testing::findViewWithText(screen->view(), "新会员"));
  site().inject(kProfile, {.held = true, .times = 1});  // a tap pumps events: the second must come while saving
  ui::testing::tap(screen->saveButton());
  ui::testing::tap(screen->saveButton());
  // The held reply is let go only after both taps, so the second one surely fell within the
  // running save.
  site().releaseHeld();
  settle();
  const auto saves = site().requestsTo(kProfile);
  ASSERT_EQ(saves.size(), 1u);
  // Zero is what goes out when no gender was chosen. The test checks only what was sent, not how
  // the save ended.
  EXPECT_EQ(sent(saves[0], "gender"), "0");
  EXPECT_FALSE(sent(saves[0], "avatar").has_value());
  EXPECT_TRUE(site().requestsTo(kUpload).empty());
}

}  // namespace
}  // namespace hvtest
