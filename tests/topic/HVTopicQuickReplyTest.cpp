#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "SiteTopicPage.h"
#include "SiteVoice.h"
#include "api/HVReplyBottomModel.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "screen-support/routed/HoldToTalk.h"
#include "screen-support/routed/PhotoPicking.h"
#include "composer/photos/HVPhotoPreviewViewController.h"
#include "composer/HVAudioHelper.h"
#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "composer/ComposerRegistration.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/publish/NewPublishViewController.h"
#include "composer/emoticons/HVEmotionManagement.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "framework/HVNavigationHelper.h"
#include "platform/PhotoLibrary.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "topic/HVBottomJumpPageCell.h"
#include "topic/HVReplyBottomCell.h"
#include "topic/TopicPageTest.h"

namespace hvtest {
namespace {

using forumsite::SiteTopicPage;

class HVTopicQuickReplyTest : public TopicPageTest {
 protected:
  void SetUp() override {
    TopicPageTest::SetUp();
    logInDemoMember(site(), 4);
    topicId_ = SiteTopicPage::topicIdOf(site(), SiteTopicPage::kVoiceTopic);
  }
  // Opens the album from the panel and checks four more of the newest photos, as a member does while a reply with
  // five is on its way.
  bool checksFourMoreInTheAlbum(hv::HV_FastPublishView& panel) {
    panel.HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
    auto* grid = photoGrid(*nav_);
    if (!grid) return false;
    // Up a little, so the rows above the newest are clear of the bars.
    grid->waterFallView()->setContentOffset({0, std::max(0.0, grid->waterFallView()->contentOffset().y - 200)});
    grid->waterFallView()->layoutIfNeeded();
    return pickNewestPhotos(*nav_, {5, 6, 7, 8}, false);
  }
  // The time line of the last reply's footer: how its send is going.
  static std::string lastFooter(const hv::HVTopicContentViewController& page) {
    for (auto i = page.rows().size(); i-- > 0;) {
      if (auto footer = rowAs<hv::HVReplyBottomModel>(page.rows(), i)) return footer->postDate;
    }
    return "";
  }
  std::int64_t storedReplies(const std::string& like, const std::string& alsoLike = "") {
    return site()
        .db()
        .query("SELECT COUNT(*) AS n FROM posts WHERE topic_id = ? AND content LIKE ? AND content LIKE ?",
               {topicId_, "%" + like + "%", "%" + alsoLike + "%"})
        .front()
        .at("n")
        .as_int64();
  }
  // Replies holding the text that reached the site with a photo.
  std::int64_t storedWithPhoto(const std::string& like) { return storedReplies(like, "/attachment/"); }
  // The library addresses of the photos the panel's strip holds for the next send.
  static std::vector<std::string> stripPhotos(const hv::HV_FastPublishView& panel) {
    std::vector<std::string> addresses;
    if (auto* strip = panel.photoContentView(); strip && strip->contentArray())
      for (const auto& photo : *strip->contentArray()) addresses.push_back(photo.url());
    return addresses;
  }
  // Picks the camera roll's newest photos in the panel as a member does; answers their addresses.
  std::vector<std::string> pickPhotos(hv::HV_FastPublishView& panel, const std::vector<int>& fromNewest) {
    panel.HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
    if (!pickNewestPhotos(*nav_, fromNewest)) return {};
    ui::testing::advanceTime(0.6);
    return stripPhotos(panel);
  }
  // Opens the panel, taps the strip's first photo and unchecks it in the preview, as a member takes it out.
  void takeOutFirstPhoto(hv::HV_FastPublishView& panel) {
    panel.HV_FastPublishViewButtonAction(hv::kFastPublishMore);
    ui::testing::advanceTime(0.4);
    ASSERT_TRUE(panel.photoContentView() && !panel.photoContentView()->items().empty());
    uncheckFirstStripPhoto(panel);
  }
  // With the strip shown: taps its first photo and unchecks it in the preview.
  void uncheckFirstStripPhoto(hv::HV_FastPublishView& panel) {
    ui::testing::tap(panel.photoContentView()->items()[0]->delButton());
    ui::testing::advanceTime(0.6);
    auto* preview = dynamic_cast<hv::HVPhotoPreviewViewController*>(nav_->topViewController());
    ASSERT_TRUE(preview);
    preview->onclick(hv::HVPhotoPreviewViewController::CheckButton);
    preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
    ui::testing::advanceTime(0.6);
  }
  // What was said so far: alerts and toasts. Open alerts are answered, as a member closes them.
  std::size_t wordsShown() {
    while (alerts_->openPanel()) alerts_->answer(0);
    return alerts_->alerts().size() + alerts_->toasts().size();
  }
  // Taps the comment half of the bottom bar, which opens the quick-reply input, and types.
  void type(hv::HVTopicContentViewController& page, const std::string& text) {
    const auto* bar = page.bottomBar();
    ui::testing::tapAt(page.view()->rootView(), {bar->w() * 3 / 4, bar->y() + bar->h() / 2});
    if (!text.empty()) ui::testing::typeText(page.fastPublishView()->toolView()->textView(), text);
  }
  // The current member's reply draft of the topic.
  std::optional<hv::HVPublishDraftModel> draft() const {
    return hv::HVPublishDraft::getDraftInforWithTopicId(std::to_string(topicId_));
  }
  // A reply draft with a text and a clip recorded here, as the composer keeps one; answers the clip's file.
  std::string keepClipDraft(const std::string& text) {
    const auto clip = hv::HVAudioHelper::mp3FileDirectory() + "/audio_1.mp3";
    std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
    hv::HVPublishDraftModel kept;
    kept.act = "reply";
    kept.tid = std::to_string(topicId_);
    kept.content = text;
    kept.mp3File = clip;
    kept.sendType = 374;
    EXPECT_TRUE(hv::HVDraftDBHelper::saveDraftBoxWith(kept));
    return clip;
  }
  // A reply draft with a text and the camera roll's newest photos, saved as a page saves its input; answers their
  // addresses.
  std::vector<std::string> keepPhotoDraft(const std::string& text, std::size_t count) {
    const auto assets = ui::PhotoLibrary::shared().assets();
    const std::vector<ui::PhotoAsset> photos(assets.rbegin(), assets.rbegin() + std::min(count, assets.size()));
    EXPECT_FALSE(hv::HVPublishDraft::saveReplyDraft(std::to_string(topicId_), text, photos, std::nullopt,
                                                    std::vector<hv::HVPublishDraftModel>{}, {})
                     .empty());
    std::vector<std::string> addresses;
    for (const auto& photo : photos) addresses.push_back(photo.url());
    return addresses;
  }
  void leave() {
    nav_->popViewControllerAnimated(false);
    ui::testing::pumpEvents();
    settle();
  }
  // Opens the topic again over the open page, as a link in a floor does, while a reply may still be on its way.
  hv::HVTopicContentViewController* openAgain() {
    hv::HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        std::nullopt, std::to_string(topicId_), std::nullopt, false, nullptr, nullptr);
    auto* page = topPage();
    if (!page || !pumpUntil([&] { return page->bottomBar() != nullptr; }, std::chrono::seconds(30))) return nullptr;
    ui::testing::advanceTime(0.6);
    return page;
  }
  // The composer opened from the page's menu, written in and sent; the site refuses the reply.
  void replyInComposer(hv::HVTopicContentViewController& page, const std::string& text) {
    ASSERT_TRUE(chooseMenu(page, "HV_Topic_Details_Hreply"));
    settle();
    auto* composer = dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController());
    ASSERT_TRUE(composer);
    ui::testing::tap(composer->contentView()->contentButton());
    ui::testing::typeText(composer->contentView()->contentText(), text);
    site().inject("URL_SUFFIX_PUBLISH_TOPIC", refused());
    ui::testing::tap(composer->sendButton());
  }
  static forumsite::Injection refused(bool held = false) {
    return {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .held = held, .times = 1};
  }
  std::int64_t topicId_ = 0;
};

TEST_F(HVTopicQuickReplyTest, AReplyShowsPendingAtOnceAndTheSiteStoresIt) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto shown = page->rows().size();
  type(*page, "快速回复一下");
  // The site answers late, so the pending look is seen whatever the machine's speed.
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.delay = std::chrono::milliseconds(300), .times = 1});
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  ASSERT_GT(page->rows().size(), shown) << "the reply's rows come at once";
  EXPECT_EQ(rowKinds({page->rows().begin() + static_cast<long>(shown), page->rows().end()}),
            (std::vector<std::string>{"replyTop", "text", "replyBottom"}));
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_pending"));
  EXPECT_EQ(page->fastPublishView()->text(), "") << "the bar empties on send";
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));
  EXPECT_EQ(storedReplies("快速回复一下"), 1);
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sentField(sent.front(), "act"), "reply");
  EXPECT_EQ(sent.front().fields.count("json"), 1u);
  EXPECT_EQ(sent.front().body.find("longitude"), std::string::npos) << "no position without a place";
  EXPECT_FALSE(draft());
}

TEST_F(HVTopicQuickReplyTest, TheBarCountsAReplyTheSiteTookAndNotAFailedOne) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  // The comment half comes last in the bar, its count the bar's last label.
  const auto count = [&] {
    const auto labels = ui::testing::findViews<ui::Label>(page->bottomBar());
    return labels.empty() ? -1 : std::stoll(labels.back()->text());
  };
  const auto before = count();
  type(*page, "数一下回复");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  ASSERT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));
  EXPECT_EQ(count(), before + 1);

  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  type(*page, "这条不算");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  EXPECT_EQ(count(), before + 1) << "a failed reply is not counted";

  page->loadDateWithString("reload");
  settle();
  EXPECT_EQ(count(), before + 1) << "the site's own count after a reload agrees";
}

TEST_F(HVTopicQuickReplyTest, TheInputOpensAtTheBottomOverTheBarAndAnEmoticonReplyReachesTheSite) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  auto* panel = page->fastPublishView();
  const double H = page->view()->h();
  type(*page, "");
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(panel->toolView()->textView()->isFirstResponder());
  EXPECT_FALSE(ui::testing::isVisible(page->bottomBar())) << "the input shows, not the bar over it";
  EXPECT_EQ(panel->y(), H - 40) << "no room goes to a keyboard the desktop does not have";

  ui::testing::tap(panel->toolView()->emoijButton());
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(panel->EmojiView());
  EXPECT_EQ(panel->y(), H - 256);
  EXPECT_FALSE(ui::testing::isVisible(page->bottomBar()));
  ui::testing::typeText(panel->toolView()->textView(), "好看");
  ui::testing::tap(panel->toolView()->emoijButton());
  ui::testing::tap(ui::testing::findViews<ui::Button>(panel->EmojiView()->scrollView()).front());
  const auto token = hv::HVEmotionManagement::sharedInstance().allPictureName().front();
  ASSERT_EQ(panel->text(), "好看" + token);
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  EXPECT_EQ(storedReplies("好看" + token), 1);
  ui::testing::advanceTime(0.4);
  EXPECT_TRUE(ui::testing::isVisible(page->bottomBar())) << "sent, the page has its bar back";
}

TEST_F(HVTopicQuickReplyTest, TheGoToPageBarComesUpInFrontOfTheBottomBar) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  page->onMenuChoice(hv::HVLocalizedString("HV_Topic_Details_JPage"));
  ui::testing::advanceTime(0.4);
  auto* bar = page->jumpPageBar();
  ASSERT_TRUE(bar->wantGoPage()->isFirstResponder());
  EXPECT_EQ(bar->bottom(), page->view()->h());
  auto* hit = ui::testing::tapAt(page->view()->rootView(), {bar->wantGoPage()->frame().midX(), bar->y() + bar->h() / 2});
  EXPECT_TRUE(hit && hit->isDescendantOf(bar)) << "its field takes the tap, not the bar under it";
}

TEST_F(HVTopicQuickReplyTest, AFailedReplyIsMarkedAndItsTextComesBack) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  type(*page, "这条会失败");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed"));
  EXPECT_EQ(page->fastPublishView()->text(), "这条会失败") << "the text is restored";
  EXPECT_EQ(storedReplies("这条会失败"), 0);

  // Sent again with an emoticon added, which goes after the text, it goes through and its draft goes with it.
  auto* panel = page->fastPublishView();
  type(*page, "");
  ui::testing::tap(panel->toolView()->emoijButton());
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(panel->EmojiView());
  const auto faces = ui::testing::findViews<ui::Button>(panel->EmojiView()->scrollView());
  ASSERT_FALSE(faces.empty());
  ui::testing::tap(faces.front());
  const auto token = hv::HVEmotionManagement::sharedInstance().allPictureName().front();
  ASSERT_EQ(panel->text(), "这条会失败" + token);
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  EXPECT_EQ(storedReplies("这条会失败" + token), 1);
  EXPECT_FALSE(draft());
}

TEST_F(HVTopicQuickReplyTest, EachMemberFindsOnlyTheirOwnDraft) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  type(*page, "四号的话");
  leave();

  logInDemoMember(site(), 2);
  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "") << "member 2 does not see member 4's text";
  type(*page, "二号的话");
  leave();

  logInDemoMember(site(), 4);
  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "四号的话");
}

TEST_F(HVTopicQuickReplyTest, UnsentInputWaitsForTheNextVisit) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  type(*page, "还没写完");
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();
  settle();
  auto* again = openTopic(topicId_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->fastPublishView()->text(), "还没写完");
}

TEST_F(HVTopicQuickReplyTest, PhotosAndAClipGoUpFirstAndAFailedClipIsMarked) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const auto photo = ui::PhotoLibrary::shared().assets().back();
  page->HV_FastPublishViewDoSendWithText("带图回复", std::make_shared<std::vector<ui::PhotoAsset>>(1, photo), nullptr);
  settle();
  EXPECT_EQ(storedReplies("带图回复"), 1);
  EXPECT_FALSE(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENT").empty() &&
               site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").empty())
      << "the photo is uploaded";

  const auto clip = (tempRoot() / "clip.mp3").string();
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(9);
  page->HV_FastPublishViewRecordingEndWithFileUrl(clip);
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_pending"));
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));

  page->HV_FastPublishViewRecordingEndWithFileUrl((tempRoot() / "missing.mp3").string());
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed")) << "a voice reply fails visibly too";
}

TEST_F(HVTopicQuickReplyTest, AHeldVoiceReplyReachesTheSiteAsAClipThatPlays) {
  const TestVoiceSource source(tempRoot() / "voice.wav", 30);
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto clipsBefore = storedReplies(".mp3");
  // The page's panel offers no voice item, and its bottom bar covers a bar in voice input: the press is
  // reported to the panel as the bar reports it.
  auto* panel = page->fastPublishView();
  panel->FR_FastPublishVoiceViewTouchBegin();
  for (int tick = 0; tick < 26; ++tick) ui::testing::advanceTime(0.2);
  panel->FR_FastPublishVoiceViewTouchEnd();
  const auto sent = hv::HVLocalizedString("HV_Topic_reply_sent");
  ASSERT_TRUE(pumpUntil([&] { return lastFooter(*page) == sent; }, std::chrono::seconds(20)));
  EXPECT_EQ(storedReplies(".mp3"), clipsBefore + 1) << "the reply carries the clip";
  const auto seconds = newestStoredClipSeconds(site());
  ASSERT_TRUE(seconds);
  EXPECT_NEAR(*seconds, 5, 0.5);
}

TEST_F(HVTopicQuickReplyTest, PhotosPickedInThePanelGoUpUprightThenWithTheReplyAndTheNextPickStartsEmpty) {
  ui::testing::PhotoLibraryShape shape;
  shape.pixels = {1600, 1200};
  const auto drawn = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures", shape);
  ui::PhotoLibrary::shared().setFolder(drawn.folder);
  auto* page = openTopic(topicId_, 320);
  ASSERT_TRUE(page);
  auto* panel = page->fastPublishView();
  std::vector<double> xs;
  for (auto* item : panel->bottomView()->items()) xs.push_back(item->x());
  EXPECT_EQ(xs, (std::vector<double>{15, 75, 135}));

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  auto* grid = photoGrid(*nav_);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->waterFallView()->contentOffset().y,
            grid->waterFallView()->contentSize().height - grid->waterFallView()->h())
      << "the camera roll opens at its end";
  ASSERT_TRUE(pickNewestPhotos(*nav_, {1, 2, 0}));
  auto* strip = panel->photoContentView();
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->w(), 170);
  EXPECT_FALSE(ui::testing::isVisible(strip)) << "hidden while the panel is collapsed";
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(ui::testing::isVisible(strip));
  ui::testing::tap(strip->items()[1]->delButton());
  ui::testing::advanceTime(0.6);
  auto* preview = dynamic_cast<hv::HVPhotoPreviewViewController*>(nav_->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->numberLabel()->text(), "2/3");
  preview->onclick(hv::HVPhotoPreviewViewController::CheckButton);
  preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(strip->w(), 115);

  type(*page, "两张照片");
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_EQ(uploads[0].files.size(), 2u);
  const auto turned = ui::Image::fromData(uploads[0].files[0].content);
  EXPECT_EQ(turned.pixelSize().width, 800);
  EXPECT_GT(turned.pixelSize().height, turned.pixelSize().width) << "the EXIF-turned photo goes upright";
  const QColor top = turned.pixels().pixelColor(400, 5);
  EXPECT_TRUE(top.red() > 180 && top.green() < 80) << "its red band is at the top";
  EXPECT_LE(ui::Image::fromData(uploads[0].files[1].content).pixelSize().width, 800);
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));
  EXPECT_EQ(storedReplies("两张照片"), 1);
  page->loadDateWithString("reload");
  settle();
  const auto kinds = rowKinds(page->rows());
  EXPECT_GE(std::count(kinds.begin(), kinds.end(), "image"), 2) << "the reloaded reply shows both photos";

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  ASSERT_TRUE(photoGrid(*nav_));
  EXPECT_TRUE(panel->imagePickView()->photoAlbumManage().tempSelectedAssets()->empty()) << "the next pick starts empty";
  nav_->popViewControllerAnimated(false);

  // A failed upload marks the reply failed and gives the text back.
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  type(*page, "传不上去");
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed"));
  EXPECT_EQ(panel->text(), "传不上去");
}

TEST_F(HVTopicQuickReplyTest, AFailedReplyComesBackAheadOfWhatIsBeingTyped) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})",
                                             // the failure must come back after the second typing, also on a busy machine
                                             .delay = std::chrono::seconds(3),
                                             .times = 1});
  type(*page, "第一条");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  type(*page, "第二条");
  settle();
  EXPECT_EQ(page->fastPublishView()->text(), "第一条\n第二条") << "neither text is lost";
}

// A slow reply's draft stays while the page sends another that the site takes, another that fails, and leaves
// with its input emptied; once its own send fails it is the text the page offers.
TEST_F(HVTopicQuickReplyTest, AReplyOnItsWayKeepsItsDraftWhatEverElseThePageSendsOrLeaves) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto stored = [&](const std::string& text) {
    for (const auto& d : hv::HVDraftDBHelper::getDraftBoxListWithActTypeReply())
      if (d.content == text) return true;
    return false;
  };
  const auto sent = [&] { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size(); };
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .held = true, .times = 1});
  type(*page, "慢的那条");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return sent() == 1; }, std::chrono::seconds(30)));

  type(*page, "快的那条");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return storedReplies("快的那条") == 1 && !stored("快的那条"); }, std::chrono::seconds(30)));
  EXPECT_TRUE(stored("慢的那条")) << "another reply's hand-over and the site taking it leave the slow one's draft";

  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  type(*page, "失败的那条");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return page->fastPublishView()->text() == "失败的那条"; }, std::chrono::seconds(30)));
  EXPECT_TRUE(stored("失败的那条"));
  EXPECT_TRUE(stored("慢的那条")) << "a failed reply kept leaves the slow one's draft";

  // The member empties the input and the page goes: the failed reply goes with it, the slow one stays.
  page->fastPublishView()->toolView()->resetText("");
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();
  EXPECT_FALSE(stored("失败的那条"));
  EXPECT_TRUE(stored("慢的那条")) << "leaving with an empty input leaves the slow one's draft";

  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "慢的那条") << "the failed slow reply is the topic's reply draft";
}

// A failed reply with a photo, and a failed voice reply, stay whole while the page comes and goes; sending the
// text takes only the reply the input held.
TEST_F(HVTopicQuickReplyTest, AFailedReplyKeepsItsPhotoAndClipUntilItIsSentOrEmptied) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto clip = (tempRoot() / "clip.mp3").string();
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
  page->HV_FastPublishViewRecordingEndWithFileUrl(clip);
  settle();
  ASSERT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed"));
  ASSERT_TRUE(alerts_->answer(0));
  EXPECT_EQ(page->fastPublishView()->clip(), clip) << "the failed voice reply waits in the input, as its word said";

  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const auto photo = ui::PhotoLibrary::shared().assets().back();
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  page->HV_FastPublishViewDoSendWithText("带图的那条", std::make_shared<std::vector<ui::PhotoAsset>>(1, photo), nullptr);
  settle();
  ASSERT_EQ(page->fastPublishView()->text(), "带图的那条");
  EXPECT_EQ(page->fastPublishView()->clip(), clip) << "the clip the input held went with the text and is back";
  leave();

  const auto drafts = [] { return hv::HVDraftDBHelper::getDraftBoxListWithActTypeReply(); };
  ASSERT_EQ(drafts().size(), 1u) << "what the input held is one draft";
  const auto kept = drafts().front();
  EXPECT_EQ(kept.content, "带图的那条");
  EXPECT_EQ(kept.aid, photo.url() + ",");
  EXPECT_EQ(kept.mp3File, clip);

  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "带图的那条");
  EXPECT_EQ(stripPhotos(*page->fastPublishView()), std::vector<std::string>{photo.url()}) << "the photo is back";
  EXPECT_EQ(page->fastPublishView()->clip(), clip);
  type(*page, "");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  EXPECT_EQ(storedReplies("带图的那条"), 1);
  EXPECT_EQ(storedWithPhoto("带图的那条"), 1) << "the photo went with the text sent again";
  EXPECT_EQ(storedReplies("带图的那条", ".mp3"), 1) << "and the clip";
  leave();
  EXPECT_TRUE(drafts().empty()) << "sent, nothing comes back";
}

// However a reply fails, the open topic's input holds it at once, as the failure's word says: a voice reply's clip,
// and a reply written in the composer, from the page's menu or under a floor, after the composer has left. Coming
// back to the topic finds it there once, and sent again it reaches the site once.
TEST_F(HVTopicQuickReplyTest, AFailedReplyWaitsInTheOpenTopicsInputAtOnceOnEveryRoad) {
  hv::registerComposerScreens();
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const auto clip = (tempRoot() / "clip.mp3").string();
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  const auto composer = [&] { return dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController()); };
  const auto write = [&](const std::string& text, bool withPhoto) {
    auto* screen = composer();
    ASSERT_TRUE(screen);
    ui::testing::tap(screen->contentView()->contentButton());
    ui::testing::typeText(screen->contentView()->contentText(), text);
    if (!withPhoto) return;
    screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
    ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
    settle();
  };
  struct Held {
    std::string text;
    std::vector<std::string> photos;
    std::optional<std::string> clip;
  };
  struct Road {
    std::string name;
    std::function<void(hv::HVTopicContentViewController&, Held&)> fail;  // says what the input should hold
  };
  const std::vector<Road> roads{
      {"voice reply",
       [&](hv::HVTopicContentViewController& page, Held& held) {
         held.clip = clip;
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
         page.HV_FastPublishViewRecordingEndWithFileUrl(clip);
       }},
      {"the menu's reply",
       [&](hv::HVTopicContentViewController& page, Held& held) {
         ASSERT_TRUE(chooseMenu(page, "HV_Topic_Details_Hreply"));
         settle();
         held.text = "菜单里写的回复";
         ASSERT_NO_FATAL_FAILURE(write(held.text, true));
         for (const auto& photo : composer()->bottomView()->doSendWithBoardId()) held.photos.push_back(photo.url());
         ASSERT_EQ(held.photos.size(), 1u);
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
         ui::testing::tap(composer()->sendButton());
       }},
      {"a floor's reply",
       [&](hv::HVTopicContentViewController& page, Held& held) {
         auto* table = page.tableView();
         hv::HVReplyBottomCell* floor = nullptr;
         for (int i = 0; !floor && i < table->numberOfRowsInSection(0); ++i) {
           table->scrollToRowAtIndexPath({0, i}, ui::TableViewScrollPosition::Top, false);
           table->layoutIfNeeded();
           floor = dynamic_cast<hv::HVReplyBottomCell*>(table->cellForRowAtIndexPath({0, i}));
         }
         ASSERT_TRUE(floor);
         ui::testing::tap(floor->replyButton());
         settle();
         held.text = "楼下写的回复";
         ASSERT_NO_FATAL_FAILURE(write(held.text, false));
         site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                       {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
         ui::testing::tap(composer()->sendButton());
       }},
  };
  const auto holds = [&](hv::HVTopicContentViewController& page, const Held& held) {
    type(page, "");
    auto* panel = page.fastPublishView();
    EXPECT_EQ(panel->text(), held.text);
    EXPECT_EQ(stripPhotos(*panel), held.photos);
    EXPECT_EQ(panel->clip(), held.clip);
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    const auto words = wordsShown();
    Held held;
    ASSERT_NO_FATAL_FAILURE(road.fail(*page, held));
    ASSERT_TRUE(pumpUntil([&] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                          std::chrono::seconds(30)));
    settle();
    ASSERT_EQ(nav_->topViewController(), page) << "the composer has left";
    EXPECT_GT(wordsShown(), words) << "the failure is told";
    holds(*page, held);

    leave();
    page = openTopic(topicId_);
    ASSERT_TRUE(page);
    holds(*page, held);
    const auto clips = storedReplies(".mp3");
    ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
    settle();
    if (!held.text.empty()) {
      EXPECT_EQ(storedReplies(held.text), 1);
      EXPECT_EQ(storedWithPhoto(held.text), held.photos.empty() ? 0 : 1) << "its photo went with it";
    }
    EXPECT_EQ(storedReplies(".mp3"), clips + (held.clip ? 1 : 0)) << "its clip went with it";
    EXPECT_FALSE(draft());
    leave();
  }
}

// The same topic is open twice in the stack (a link in a floor led to it again) when a reply fails: one input
// holds it, that of the page whose quick reply it was, lower or upper, or for a reply from the composer the upper
// page's. Sent from there, it reaches the site once and neither page nor the next visit offers it again;
// left unsent on both pages, the next visit holds it once.
TEST_F(HVTopicQuickReplyTest, AFailedReplyWaitsInOneInputWithTheTopicOpenTwice) {
  hv::registerComposerScreens();
  struct Road {
    std::string text;
    bool lowerTakesIt;
    std::function<void(hv::HVTopicContentViewController*& lower, hv::HVTopicContentViewController*& upper)> fail;
  };
  const auto failed = hv::HVLocalizedString("HV_Topic_reply_failed");
  const std::vector<Road> roads{
      {"上面那页的快速回复", false,
       [&](auto*& lower, auto*& upper) {
         lower = openTopic(topicId_);
         upper = openAgain();
         ASSERT_TRUE(lower && upper);
         type(*upper, "上面那页的快速回复");
         site().inject("URL_SUFFIX_PUBLISH_TOPIC", refused());
         ui::testing::tap(upper->fastPublishView()->toolView()->sendBtn());
         ASSERT_TRUE(pumpUntil([&] { return lastFooter(*upper) == failed; }, std::chrono::seconds(30)));
       }},
      {"下面那页的快速回复", true,
       [&](auto*& lower, auto*& upper) {
         lower = openTopic(topicId_);
         ASSERT_TRUE(lower);
         type(*lower, "下面那页的快速回复");
         site().inject("URL_SUFFIX_PUBLISH_TOPIC", refused(true));
         const auto posts = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size();
         ui::testing::tap(lower->fastPublishView()->toolView()->sendBtn());
         ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size() > posts; },
                               std::chrono::seconds(30)));
         upper = openAgain();
         ASSERT_TRUE(upper);
         site().releaseHeld();
         ASSERT_TRUE(pumpUntil([&] { return lastFooter(*lower) == failed; }, std::chrono::seconds(30)));
       }},
      {"上面那页菜单里写的回复", false,
       [&](auto*& lower, auto*& upper) {
         lower = openTopic(topicId_);
         upper = openAgain();
         ASSERT_TRUE(lower && upper);
         ASSERT_NO_FATAL_FAILURE(replyInComposer(*upper, "上面那页菜单里写的回复"));
         ASSERT_TRUE(pumpUntil([&] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                               std::chrono::seconds(30)));
       }},
  };
  for (const auto& road : roads) {
    for (const bool sendAgain : {true, false}) {
      SCOPED_TRACE(road.text + (sendAgain ? ", sent again" : ", left unsent"));
      hv::HVTopicContentViewController *lower = nullptr, *upper = nullptr;
      const auto stored = storedReplies(road.text);
      ASSERT_NO_FATAL_FAILURE(road.fail(lower, upper));
      settle();
      wordsShown();
      ASSERT_EQ(nav_->topViewController(), upper);
      auto* taker = road.lowerTakesIt ? lower : upper;
      auto* other = road.lowerTakesIt ? upper : lower;
      EXPECT_EQ(taker->fastPublishView()->text(), road.text);
      EXPECT_EQ(other->fastPublishView()->text(), "") << "one input holds it";

      if (sendAgain) {
        if (road.lowerTakesIt) leave();
        type(*taker, "");
        ui::testing::tap(taker->fastPublishView()->toolView()->sendBtn());
        settle();
        EXPECT_EQ(storedReplies(road.text), stored + 1);
        if (!road.lowerTakesIt) {
          leave();
          EXPECT_EQ(lower->fastPublishView()->text(), "") << "the page below does not offer it again";
        }
      } else {
        leave();
      }
      leave();
      auto* next = openTopic(topicId_);
      ASSERT_TRUE(next);
      EXPECT_EQ(next->fastPublishView()->text(), sendAgain ? "" : road.text) << "the next visit";
      leave();
      if (sendAgain) {
        EXPECT_FALSE(draft());
      }
      hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
    }
  }
}

// A reply draft saved for the topic, its text with one photo or with more than the strip's five, the rest waiting in
// the draft.
struct SavedDraft {
  std::string text;
  std::size_t photos;
};
const SavedDraft kSavedDrafts[] = {{"草稿 d", 1}, {"七张图的草稿", 7}};

// The topic is opened again over the page whose input holds its saved reply draft (a link in a floor, the member's
// own topics): the page over it starts empty, and a reply sent from there leaves the draft where it is, still
// saved when that page is left.
TEST_F(HVTopicQuickReplyTest, ASavedDraftWaitsInOneInputWithTheTopicOpenTwice) {
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  for (const auto& saved : kSavedDrafts) {
    SCOPED_TRACE(saved.text);
    const auto photos = keepPhotoDraft(saved.text, saved.photos);
    const std::vector<std::string> shown(photos.begin(), photos.begin() + std::min<std::size_t>(photos.size(), 5));
    auto* lower = openTopic(topicId_);
    auto* upper = openAgain();
    ASSERT_TRUE(lower && upper);
    wordsShown();
    EXPECT_EQ(lower->fastPublishView()->text(), saved.text);
    EXPECT_EQ(stripPhotos(*lower->fastPublishView()), shown);
    EXPECT_EQ(upper->fastPublishView()->text(), "") << "one input holds the draft";
    EXPECT_TRUE(stripPhotos(*upper->fastPublishView()).empty());

    const std::string other = "上面那页的另一句话";
    const auto stored = storedReplies(other);
    type(*upper, other);
    ui::testing::tap(upper->fastPublishView()->toolView()->sendBtn());
    settle();
    EXPECT_EQ(storedReplies(other), stored + 1);
    EXPECT_EQ(storedReplies(saved.text), 0) << "the draft went nowhere";
    leave();
    EXPECT_EQ(lower->fastPublishView()->text(), saved.text) << "the page below still holds it";
    EXPECT_EQ(stripPhotos(*lower->fastPublishView()), shown);
    leave();

    auto* next = openTopic(topicId_);
    ASSERT_TRUE(next);
    wordsShown();
    EXPECT_EQ(next->fastPublishView()->text(), saved.text) << "the next visit offers it once";
    EXPECT_EQ(stripPhotos(*next->fastPublishView()), shown);
    type(*next, "");
    ui::testing::tap(next->fastPublishView()->toolView()->sendBtn());
    settle();
    EXPECT_EQ(storedWithPhoto(saved.text), 1);
    leave();
    hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
  }
}

// The run ends (the window closed, the session ended it) with the topic open twice, the lower page holding its saved
// draft, the upper one typed into and the reply composer open over it: each input's words wait in the topic's reply
// drafts, once, as leaving would have kept them.
TEST_F(HVTopicQuickReplyTest, TheRunEndingKeepsWhatEachInputHoldsOnce) {
  hv::registerComposerScreens();
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const auto photos = keepPhotoDraft("存着的草稿", 2);
  auto* lower = openTopic(topicId_);
  auto* upper = openAgain();
  ASSERT_TRUE(lower && upper);
  wordsShown();
  type(*upper, "关窗前上面那页打的字");
  ASSERT_TRUE(chooseMenu(*upper, "HV_Topic_Details_Hreply"));
  settle();
  auto* composer = dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController());
  ASSERT_TRUE(composer);
  ui::testing::tap(composer->contentView()->contentButton());
  ui::testing::typeText(composer->contentView()->contentText(), "关窗前回复框里的字");
  const auto said = wordsShown();

  ui::Application::shared().willTerminate();
  std::multiset<std::string> kept;
  for (const auto& draft : hv::HVPublishDraft::getReplyDraftsWithTopicId(std::to_string(topicId_))) {
    kept.insert(draft.content.value_or(""));
    if (draft.content == "存着的草稿") {
      EXPECT_EQ(hv::HVPublishDraft::photosOf(draft).found.size(), photos.size());
    }
  }
  EXPECT_EQ(kept, (std::multiset<std::string>{"存着的草稿", "关窗前上面那页打的字", "关窗前回复框里的字"}));
  EXPECT_EQ(wordsShown(), said) << "nobody is there to answer";
}

// ‹ (the back key here) and then the end of the run: a page still sliding away keeps its words, once, whether its
// slide then ends or not; a page whose slide had ended kept them then and keeps nothing more at the end.
TEST_F(HVTopicQuickReplyTest, TheRunEndingDuringTheBackSlideKeepsTheInputOnce) {
  const struct {
    double intoSlide;
    const char* text;
  } cases[] = {{0, "刚点返回就关窗"}, {0.2, "返回滑到一半关窗"}, {0.6, "返回滑完才关窗"}};
  for (const auto& moment : cases) {
    SCOPED_TRACE(moment.text);
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    wordsShown();
    type(*page, moment.text);
    const auto held = page->shared_from_this();  // as the slide holds it
    // The first back closes the input's keyboard, the next leaves.
    for (int tries = 0; tries < 3 && page->navigationController(); ++tries) {
      window_->goBack();
      if (page->navigationController()) ui::testing::advanceTime(0.4);
    }
    ASSERT_FALSE(page->navigationController());
    ui::testing::advanceTime(moment.intoSlide);
    const auto keptBefore = draft();

    ui::Application::shared().willTerminate();
    const auto kept = hv::HVPublishDraft::getReplyDraftsWithTopicId(std::to_string(topicId_));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].content, moment.text);
    if (keptBefore) {
      EXPECT_EQ(kept[0].draftId, keptBefore->draftId) << "kept when its slide ended";
    }
    ui::testing::advanceTime(0.6);
    const auto after = hv::HVPublishDraft::getReplyDraftsWithTopicId(std::to_string(topicId_));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].draftId, kept[0].draftId) << "the slide ending after the notice keeps nothing more";
    hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
  }
}

// With the topic open twice over its saved reply draft, the page holding it sends it and the other is left: the
// next visit offers no more than the photos that waited past the strip's five, and the site has the draft's text
// and photos once.
TEST_F(HVTopicQuickReplyTest, ASavedDraftSentWithTheTopicOpenTwiceGoesOnce) {
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  for (const auto& saved : kSavedDrafts) {
    SCOPED_TRACE(saved.text);
    const auto photos = keepPhotoDraft(saved.text, saved.photos);
    auto* lower = openTopic(topicId_);
    auto* upper = openAgain();
    ASSERT_TRUE(lower && upper);
    wordsShown();
    // The upper page sends it if its input holds it, before the member goes back to the lower page and leaves it.
    const bool upperHolds = upper->fastPublishView()->text() == saved.text;
    if (!upperHolds) leave();
    auto* holder = upperHolds ? upper : lower;
    ASSERT_EQ(holder->fastPublishView()->text(), saved.text);
    const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size();
    type(*holder, "");
    ui::testing::tap(holder->fastPublishView()->toolView()->sendBtn());
    settle();
    ASSERT_EQ(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(), uploads + 1);
    if (upperHolds) leave();
    leave();

    auto* next = openTopic(topicId_);
    ASSERT_TRUE(next);
    wordsShown();
    EXPECT_EQ(next->fastPublishView()->text(), "") << "sent, the next visit does not offer it";
    EXPECT_EQ(stripPhotos(*next->fastPublishView()),
              std::vector<std::string>(photos.begin() + std::min<std::size_t>(photos.size(), 5), photos.end()));
    // What it offers goes, as the member would send it.
    type(*next, "");
    ui::testing::tap(next->fastPublishView()->toolView()->sendBtn());
    settle();
    wordsShown();
    leave();
    EXPECT_FALSE(draft());
    EXPECT_EQ(storedReplies(saved.text), 1);
    EXPECT_EQ(storedWithPhoto(saved.text), 1);
    hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
  }
}

// Two voice replies fail one after the other: the input shows the first clip at once, and the second, with no room
// beside it, keeps its own draft; once the first has gone, the second is in the input, and both reach the site.
TEST_F(HVTopicQuickReplyTest, TwoVoiceRepliesFailingInARowLoseNeitherClip) {
  const auto first = (tempRoot() / "first.mp3").string();
  const auto second = (tempRoot() / "second.mp3").string();
  std::ofstream(first, std::ios::binary) << forumsite::SiteVoice::mp3Clip(2);
  std::ofstream(second, std::ios::binary) << forumsite::SiteVoice::mp3Clip(3);
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 2});
  for (const auto& clip : {first, second}) {
    page->HV_FastPublishViewRecordingEndWithFileUrl(clip);
    settle();
    ASSERT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed"));
    wordsShown();
  }
  EXPECT_EQ(page->fastPublishView()->clip(), first);
  const auto clips = storedReplies(".mp3");
  for (const auto& clip : {first, second}) {
    leave();
    page = openTopic(topicId_);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->fastPublishView()->clip(), clip);
    type(*page, "");
    ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
    settle();
  }
  EXPECT_EQ(storedReplies(".mp3"), clips + 2);
  leave();
  EXPECT_FALSE(draft());
}

// However a reply with a photo fails, the member is told, the photo is back in the panel with the text, there
// still after leaving the topic, and sending again takes both to the site.
TEST_F(HVTopicQuickReplyTest, AFailedReplysPhotoComesBackToThePanelAndGoesWithTheNextSendOnEveryRoad) {
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const auto port = site().port();
  const auto uploads = [&] { return site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(); };
  std::size_t uploadsBefore = 0;
  const forumsite::Injection refused{.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})",
                                     .times = 1};
  struct Road {
    std::string text;
    std::function<void()> beforeSend, whileSending, after;
  };
  const std::vector<Road> roads{
      {"站点拒收", [&] { site().inject("URL_SUFFIX_PUBLISH_TOPIC", refused); }, {}, {}},
      {"", [&] { site().inject("URL_SUFFIX_PUBLISH_TOPIC", refused); }, {}, {}},  // photos alone
      {"上传断线",
       [&] { site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1}); },
       {},
       {}},
      {"上传中停站",
       [&] {
         // Counted before the tap: on a loaded machine the upload can arrive before the tap returns.
         uploadsBefore = uploads();
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.held = true, .times = 1});
       },
       [&] {
         ASSERT_TRUE(pumpUntil([&] { return uploads() > uploadsBefore; }, std::chrono::seconds(30)));
         site().stop();
       },
       [&] { site().start(port); }},
      {"发送前停站", [&] { site().stop(); }, {}, [&] { site().start(port); }},
      {"没有回音", [&] { site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.dropConnection = true, .times = 1}); }, {}, {}},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.text.empty() ? "photos alone" : road.text);
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    auto* panel = page->fastPublishView();
    const auto photos = pickPhotos(*panel, {0});
    ASSERT_EQ(photos.size(), 1u);
    type(*page, road.text);
    const auto said = wordsShown();
    road.beforeSend();
    ui::testing::tap(panel->toolView()->sendBtn());
    if (road.whileSending) {
      ASSERT_NO_FATAL_FAILURE(road.whileSending());
    }
    const auto failed = hv::HVLocalizedString("HV_Topic_reply_failed");
    ASSERT_TRUE(pumpUntil([&] { return lastFooter(*page) == failed; }, std::chrono::seconds(30)));
    settle();
    EXPECT_GT(wordsShown(), said) << "the member is told";
    EXPECT_EQ(panel->text(), road.text);
    EXPECT_EQ(stripPhotos(*panel), photos) << "the photo is back in the panel";
    EXPECT_FALSE(ui::testing::isVisible(panel->photoContentView())) << "and off the page while the panel rests";
    const auto kept = draft();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->content.value_or(""), road.text);
    EXPECT_EQ(kept->aid, photos.front() + ",");
    leave();
    if (road.after) road.after();

    page = openTopic(topicId_);
    ASSERT_TRUE(page);
    panel = page->fastPublishView();
    EXPECT_EQ(panel->text(), road.text);
    EXPECT_EQ(stripPhotos(*panel), photos) << "the photo is in the panel after leaving";
    panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
    ui::testing::advanceTime(0.4);
    EXPECT_TRUE(panel->photoContentView() && ui::testing::isVisible(panel->photoContentView()));
    const auto photoReplies = storedWithPhoto(road.text);
    ui::testing::tap(panel->toolView()->sendBtn());
    settle();
    EXPECT_EQ(storedWithPhoto(road.text), photoReplies + 1) << "the reply reached the site with its photo";
    EXPECT_FALSE(draft()) << "sent, the draft goes";
    leave();
  }
}

// The preview takes a photo out of a failed reply for good; an input emptied of text and photos drops the draft.
TEST_F(HVTopicQuickReplyTest, APhotoTakenOutOfAFailedReplyStaysOutAndAnEmptiedInputDropsItsDraft) {
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  auto* panel = page->fastPublishView();
  const auto photos = pickPhotos(*panel, {0, 1});
  ASSERT_EQ(photos.size(), 2u);
  type(*page, "删掉一张");
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  wordsShown();
  ASSERT_EQ(stripPhotos(*panel), photos);

  ASSERT_NO_FATAL_FAILURE(takeOutFirstPhoto(*panel));
  ASSERT_EQ(stripPhotos(*panel), std::vector<std::string>{photos[1]});
  leave();

  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  panel = page->fastPublishView();
  EXPECT_EQ(stripPhotos(*panel), std::vector<std::string>{photos[1]}) << "what was taken out stays out";
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  type(*page, "");
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  wordsShown();
  const auto sent = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back().files.size(), 1u) << "only the photo kept went up";

  // Emptied of text and photos, the input leaves no draft behind.
  ASSERT_EQ(stripPhotos(*panel), std::vector<std::string>{photos[1]});
  panel->toolView()->resetText("");
  ASSERT_NO_FATAL_FAILURE(takeOutFirstPhoto(*panel));
  ASSERT_TRUE(stripPhotos(*panel).empty());
  leave();
  EXPECT_FALSE(draft());
}

// A reply with a photo fails while the member has the album or the preview open with checks made there: the failed
// photo joins them, and Done keeps all of them for the next send, which takes them to the site.
TEST_F(HVTopicQuickReplyTest, AReplyFailingWhileTheAlbumOrThePreviewIsOpenKeepsItsPhotoAndEveryCheck) {
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  const forumsite::Injection refusedLater{
      .body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .held = true, .times = 1};
  struct Road {
    std::string text;
    int strip;  // photos the member picked into the strip while the reply was on its way
    std::function<void(hv::HV_FastPublishView&)> open;
    std::function<void()> finish;  // after the failure, ends with Done
    int checked;                   // photos the album shows checked before the finish
  };
  const std::vector<Road> roads{
      {"相册开着时失败", 0,
       [&](hv::HV_FastPublishView& panel) {
         panel.HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
         ASSERT_TRUE(pickNewestPhotos(*nav_, {1}, false));
       },
       [&] {
         auto* grid = photoGrid(*nav_);
         ASSERT_TRUE(grid);
         EXPECT_EQ(grid->numberButton()->currentTitle(), "2") << "the failed photo shows among the checks";
         ASSERT_TRUE(pickNewestPhotos(*nav_, {2}));
       },
       3},
      {"预览开着时失败", 1,
       [&](hv::HV_FastPublishView& panel) {
         panel.HV_FastPublishViewButtonAction(hv::kFastPublishMore);
         ui::testing::advanceTime(0.4);
         ASSERT_TRUE(panel.photoContentView() && !panel.photoContentView()->items().empty());
         ui::testing::tap(panel.photoContentView()->items()[0]->delButton());
         ui::testing::advanceTime(0.6);
         ASSERT_TRUE(dynamic_cast<hv::HVPhotoPreviewViewController*>(nav_->topViewController()));
       },
       [&] {
         auto* preview = dynamic_cast<hv::HVPhotoPreviewViewController*>(nav_->topViewController());
         ASSERT_TRUE(preview);
         EXPECT_EQ(preview->numberButton()->currentTitle(), "2");
         preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
         ui::testing::advanceTime(0.6);
       },
       2},
  };
  const auto walk = [&](const Road& road) {
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    auto* panel = page->fastPublishView();
    const auto failing = pickPhotos(*panel, {0});
    ASSERT_EQ(failing.size(), 1u);
    type(*page, road.text);
    site().inject("URL_SUFFIX_PUBLISH_TOPIC", refusedLater);
    const auto posts = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size();
    ui::testing::tap(panel->toolView()->sendBtn());
    ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size() > posts; },
                          std::chrono::seconds(30)));
    if (road.strip > 0) {
      ASSERT_EQ(pickPhotos(*panel, {1}).size(), 1u);
    }
    ASSERT_NO_FATAL_FAILURE(road.open(*panel));

    site().releaseHeld();
    const auto failed = hv::HVLocalizedString("HV_Topic_reply_failed");
    ASSERT_TRUE(pumpUntil([&] { return lastFooter(*page) == failed; }, std::chrono::seconds(30)));
    settle();
    wordsShown();
    ASSERT_NO_FATAL_FAILURE(road.finish());
    ASSERT_EQ(nav_->topViewController(), page);
    const auto strip = stripPhotos(*panel);
    ASSERT_EQ(strip.size(), static_cast<std::size_t>(road.checked));
    EXPECT_EQ(strip.front(), failing.front()) << "the failed reply's photo stays, ahead of the checks";
    EXPECT_EQ(std::set<std::string>(strip.begin(), strip.end()).size(), strip.size());

    const auto photoReplies = storedWithPhoto(road.text);
    type(*page, "");
    ui::testing::tap(panel->toolView()->sendBtn());
    settle();
    const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().files.size(), strip.size()) << "every photo went up";
    EXPECT_EQ(storedWithPhoto(road.text), photoReplies + 1) << "the reply reached the site with them";
    EXPECT_FALSE(draft());
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.text);
    walk(road);
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
    settle();
    hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
  }
}

// A reply with five photos fails while the member has four more checked in the album and a draft's clip waits in the
// strip: the strip keeps to the quick reply's five photos, and each item it holds lies inside the window where the
// member plays, previews or takes it out; the photos with no room wait in the topic's reply draft, as the member is
// told, and the next send uploads just what the strip shows.
TEST_F(HVTopicQuickReplyTest, TheStripHoldsNoMoreThanItShowsAndTheRestWaitsInTheDraft) {
  const std::string text = "九张图和一段声音";
  const auto clip = keepClipDraft(text);
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  auto* panel = page->fastPublishView();
  const auto failing = pickPhotos(*panel, {0, 1, 2, 3, 4});
  ASSERT_EQ(failing.size(), 5u);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})",
                                             .held = true,
                                             .times = 1});
  const auto posts = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size();
  type(*page, "");
  ui::testing::tap(panel->toolView()->sendBtn());
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size() > posts; },
                        std::chrono::seconds(30)));
  ASSERT_TRUE(checksFourMoreInTheAlbum(*panel));
  site().releaseHeld();
  const auto failed = hv::HVLocalizedString("HV_Topic_reply_failed");
  ASSERT_TRUE(pumpUntil([&] { return lastFooter(*page) == failed; }, std::chrono::seconds(30)));
  settle();
  const auto told = hv::HVFormatText(hv::HVLocalizedString("HV_Topic_reply_photos_wait"), {"5", "4"});
  const auto& toasts = alerts_->toasts();
  EXPECT_TRUE(std::any_of(toasts.begin(), toasts.end(), [&](const auto& toast) { return toast.first == told; }))
      << "the member is told where the others wait";
  wordsShown();
  ASSERT_TRUE(pickNewestPhotos(*nav_, {}));
  ASSERT_EQ(nav_->topViewController(), page);
  const auto shown = stripPhotos(*panel);
  ASSERT_EQ(shown.size(), 5u) << "the quick reply's five";
  EXPECT_EQ(shown.front(), failing.front()) << "the failed reply's photo ahead of the checks";
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [&](const auto& photo) { return std::find(failing.begin(), failing.end(), photo) == failing.end(); }),
            4)
      << "every check stays";
  EXPECT_EQ(panel->clip(), clip);
  EXPECT_EQ(panel->text(), text);

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
  ui::testing::advanceTime(0.4);
  auto* strip = panel->photoContentView();
  ASSERT_TRUE(strip && ui::testing::isVisible(strip));
  auto* root = page->view()->rootView();
  // The touch at its middle reaches it, inside the window.
  const auto reachable = [&](ui::View* control) {
    const auto frame = control->convertRect(control->bounds(), nullptr);
    const ui::Point middle{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    return frame.origin.x >= 0 && frame.maxX() <= root->bounds().maxX() && root->hitTest(middle) == control;
  };
  ASSERT_EQ(strip->items().size(), 5u);
  for (auto* item : strip->items()) EXPECT_TRUE(reachable(item->delButton()));
  EXPECT_TRUE(reachable(strip->clipPlayButton()));
  ASSERT_TRUE(reachable(strip->clipRemoveButton()));
  ui::testing::tap(strip->clipRemoveButton());
  EXPECT_FALSE(panel->clip()) << "the clip is taken out";
  ASSERT_NO_FATAL_FAILURE(uncheckFirstStripPhoto(*panel));
  const auto sending = stripPhotos(*panel);
  ASSERT_EQ(sending.size(), 4u) << "the first photo is taken out";

  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size();
  type(*page, "");
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  const auto sent = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(sent.size(), uploads + 1) << "the photos went up, and no clip";
  EXPECT_EQ(sent.back().files.size(), sending.size()) << "the send uploads what the strip showed";
  EXPECT_EQ(storedWithPhoto(text), 1);
  EXPECT_EQ(storedReplies(text, ".mp3"), 0);
  leave();

  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  auto waiting = stripPhotos(*page->fastPublishView());
  std::sort(waiting.begin(), waiting.end());
  std::vector<std::string> others(failing.begin() + 1, failing.end());
  std::sort(others.begin(), others.end());
  EXPECT_EQ(waiting, others) << "the photos that found no room wait in the topic's reply draft";
  EXPECT_EQ(page->fastPublishView()->text(), "");
}

// A reply with more photos than the strip holds fails at their upload, which an alert tells: the word that the rest
// wait in the topic's reply draft comes once the alert is closed, never over it, where it would hide the alert's
// words and its button. On both roads: the quick reply's, failing while the album is open with four more checked,
// and the composer's, whose failure reaches the open topic before its alert shows.
TEST_F(HVTopicQuickReplyTest, TheWordThatPhotosWaitComesAfterTheFailuresAlertIsClosed) {
  hv::registerComposerScreens();
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  struct Road {
    std::string name;
    std::function<void(hv::HVTopicContentViewController&)> fail;
    std::string waiting;  // photos with no room in the strip
  };
  const auto uploads = [&] { return site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(); };
  const std::vector<Road> roads{
      {"the quick reply, the album open",
       [&](hv::HVTopicContentViewController& page) {
         auto* panel = page.fastPublishView();
         ASSERT_EQ(pickPhotos(*panel, {0, 1, 2, 3, 4}).size(), 5u);
         type(page, "五张图的回复");
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.held = true, .dropConnection = true, .times = 1});
         const auto before = uploads();
         ui::testing::tap(panel->toolView()->sendBtn());
         ASSERT_TRUE(pumpUntil([&] { return uploads() > before; }, std::chrono::seconds(30)));
         ASSERT_TRUE(checksFourMoreInTheAlbum(*panel));
         site().releaseHeld();
       },
       "4"},
      {"the composer's reply",
       [&](hv::HVTopicContentViewController& page) {
         ASSERT_TRUE(chooseMenu(page, "HV_Topic_Details_Hreply"));
         settle();
         auto* composer = dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController());
         ASSERT_TRUE(composer);
         ui::testing::tap(composer->contentView()->contentButton());
         ui::testing::typeText(composer->contentView()->contentText(), "七张图的回复");
         composer->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
         ASSERT_TRUE(pickNewestPhotos(*nav_, {0, 1, 2, 3, 4, 5, 6}));
         settle();
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
         ui::testing::tap(composer->sendButton());
       },
       "2"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(road.fail(*page));
    ASSERT_TRUE(pumpUntil([&] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                          std::chrono::seconds(30)));
    const auto told = hv::HVFormatText(hv::HVLocalizedString("HV_Topic_reply_photos_wait"), {"5", road.waiting});
    const auto toldCount = [&] {
      const auto& toasts = alerts_->toasts();
      return std::count_if(toasts.begin(), toasts.end(), [&](const auto& toast) { return toast.first == told; });
    };
    // Longer than the word would show.
    for (int i = 0; i < 5; ++i) ui::testing::advanceTime(1);
    auto* alert = alerts_->openPanel();
    ASSERT_TRUE(alert) << "the failure's alert waits for the member";
    EXPECT_EQ(alert->message(), hv::HVLocalizedString("sendTopic_reply_pic_upload_err"));
    EXPECT_EQ(toldCount(), 0) << "nothing is drawn over the alert";
    ASSERT_TRUE(alerts_->answer(0));
    settle();
    EXPECT_FALSE(alerts_->openPanel());
    EXPECT_EQ(toldCount(), 1) << "the member is told where the others wait once the alert is closed";
    wordsShown();
    if (photoGrid(*nav_)) {
      ASSERT_TRUE(pickNewestPhotos(*nav_, {}));
    }
    ASSERT_EQ(nav_->topViewController(), page);
    EXPECT_EQ(stripPhotos(*page->fastPublishView()).size(), 5u);
    leave();
    hv::HVDraftDBHelper::deleteDraftWithTopicID(std::to_string(topicId_));
  }
}

// A reply written in the composer with seven photos fails after the composer has left: the open topic's input
// takes the quick reply's five, the member is told the other two wait in the topic's reply draft, the next send
// uploads the five, and the two are in the input at the next visit.
TEST_F(HVTopicQuickReplyTest, AComposerReplyPastTheStripsFivePhotosLeavesTheRestWaitingInTheDraft) {
  hv::registerComposerScreens();
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  ASSERT_TRUE(chooseMenu(*page, "HV_Topic_Details_Hreply"));
  settle();
  auto* composer = dynamic_cast<hv::NewPublishViewController*>(nav_->topViewController());
  ASSERT_TRUE(composer);
  const std::string text = "七张图的回复";
  ui::testing::tap(composer->contentView()->contentButton());
  ui::testing::typeText(composer->contentView()->contentText(), text);
  composer->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0, 1, 2, 3, 4, 5, 6}));
  settle();
  std::vector<std::string> written;
  for (const auto& photo : composer->bottomView()->doSendWithBoardId()) written.push_back(photo.url());
  ASSERT_EQ(written.size(), 7u);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  ui::testing::tap(composer->sendButton());
  ASSERT_TRUE(pumpUntil([&] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  ASSERT_EQ(nav_->topViewController(), page);
  const auto told = hv::HVFormatText(hv::HVLocalizedString("HV_Topic_reply_photos_wait"), {"5", "2"});
  const auto& toasts = alerts_->toasts();
  EXPECT_TRUE(std::any_of(toasts.begin(), toasts.end(), [&](const auto& toast) { return toast.first == told; }));
  wordsShown();
  type(*page, "");
  auto* panel = page->fastPublishView();
  EXPECT_EQ(panel->text(), text);
  const auto shown = stripPhotos(*panel);
  ASSERT_EQ(shown, std::vector<std::string>(written.begin(), written.begin() + 5)) << "the first five, in order";

  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size();
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  const auto sent = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(sent.size(), uploads + 1);
  EXPECT_EQ(sent.back().files.size(), 5u) << "the send uploads what the strip showed";
  EXPECT_EQ(storedWithPhoto(text), 1);
  leave();

  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(stripPhotos(*page->fastPublishView()), std::vector<std::string>(written.begin() + 5, written.end()))
      << "the two that found no room";
  EXPECT_EQ(page->fastPublishView()->text(), "");
}

// A reply draft's photo whose file the library cannot find while the topic is open (moved away, a folder not there
// yet) stays in the draft: back in place, it is in the strip again and goes with the send.
TEST_F(HVTopicQuickReplyTest, ADraftKeepsThePhotosTheLibraryCannotFindWhileTheTopicIsOpen) {
  const auto library = ui::testing::generatePhotoLibrary(tempRoot() / "Pictures");
  ui::PhotoLibrary::shared().setFolder(library.folder);
  struct Road {
    std::string text;
    std::function<std::filesystem::path(const std::vector<std::string>& photos)> away;  // answers what moved
  };
  const auto aside = tempRoot() / "aside";
  const std::vector<Road> roads{
      {"一张图挪走了",
       [&](const std::vector<std::string>& photos) {
         return ui::PhotoLibrary::shared().assetForURL(photos.front())->file();
       }},
      {"", [&](const std::vector<std::string>&) { return library.folder; }},  // photos alone, the folder not there
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.text.empty() ? "photos alone" : road.text);
    auto* page = openTopic(topicId_);
    ASSERT_TRUE(page);
    auto photos = pickPhotos(*page->fastPublishView(), {0, 1});
    ASSERT_EQ(photos.size(), 2u);
    type(*page, road.text);
    leave();

    const auto moved = road.away(photos);
    std::filesystem::rename(moved, aside);
    page = openTopic(topicId_);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fastPublishView()->text(), road.text);
    EXPECT_LT(stripPhotos(*page->fastPublishView()).size(), 2u) << "the panel shows what it can";
    leave();
    std::filesystem::rename(aside, moved);

    page = openTopic(topicId_);
    ASSERT_TRUE(page);
    auto shown = stripPhotos(*page->fastPublishView());
    std::sort(shown.begin(), shown.end());
    std::sort(photos.begin(), photos.end());
    EXPECT_EQ(shown, photos) << "both photos are back";
    type(*page, "");
    const auto photoReplies = storedWithPhoto(road.text);
    ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
    settle();
    const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().files.size(), 2u);
    EXPECT_EQ(storedWithPhoto(road.text), photoReplies + 1);
    EXPECT_FALSE(draft());
    leave();
  }
}

// A reply draft with a clip, as the composer keeps one, comes to the quick-reply input; its send carries the clip.
TEST_F(HVTopicQuickReplyTest, AReplyDraftsClipGoesWithItsText) {
  const auto clip = keepClipDraft("带声音的草稿");
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->fastPublishView()->text(), "带声音的草稿");
  type(*page, "");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  EXPECT_EQ(storedReplies("带声音的草稿", ".mp3"), 1) << "the clip went with the text";
  EXPECT_FALSE(draft());
}

// The clip a reply carries shows at the strip's end over the open panel, where the member can hear it and take it
// out; a failed send brings it back there, and one taken out stays out and goes nowhere.
TEST_F(HVTopicQuickReplyTest, AHeldClipShowsInThePanelWhereTheMemberHearsItAndTakesItOut) {
  const auto clip = keepClipDraft("带声音的草稿");
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  auto* panel = page->fastPublishView();
  auto* strip = panel->photoContentView();
  ASSERT_TRUE(strip);
  EXPECT_EQ(panel->clip(), clip);
  EXPECT_FALSE(ui::testing::isVisible(strip)) << "off the page while the panel rests";
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(ui::testing::isVisible(strip->clipView()));
  EXPECT_LE(strip->bottom(), panel->y()) << "above the panel";
  ui::PhotoLibrary::shared().setFolder(ui::testing::generatePhotoLibrary(tempRoot() / "Pictures").folder);
  ASSERT_EQ(pickPhotos(*panel, {0}).size(), 1u);
  EXPECT_EQ(panel->clip(), clip) << "a pick leaves the clip";
  ASSERT_EQ(strip->items().size(), 1u);
  EXPECT_GT(strip->clipView()->x(), strip->items()[0]->right()) << "the clip comes after the photos";
  EXPECT_EQ(strip->w(), hv::FR_PhotoContentListView::widthFor(2));
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
  ui::testing::advanceTime(0.4);

  auto& audio = hv::HVAudioHelper::sharedInstance();
  ui::testing::tap(strip->clipPlayButton());
  EXPECT_TRUE(strip->clipPlays());
  EXPECT_TRUE(pumpUntil([&] { return audio.isPlaying(); }));
  ui::testing::tap(strip->clipPlayButton());
  EXPECT_FALSE(audio.isPlaying()) << "a second tap stops it";
  EXPECT_FALSE(strip->clipPlays());

  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  ui::testing::tap(panel->toolView()->sendBtn());
  settle();
  ASSERT_GT(wordsShown(), 0u);
  EXPECT_EQ(panel->text(), "带声音的草稿");
  EXPECT_EQ(panel->clip(), clip) << "the failed reply's clip is back";

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishMore);
  ui::testing::advanceTime(0.4);
  ui::testing::tap(strip->clipRemoveButton());
  EXPECT_FALSE(panel->clip());
  EXPECT_FALSE(ui::testing::isVisible(strip->clipView()));
  EXPECT_EQ(strip->w(), hv::FR_PhotoContentListView::widthFor(1)) << "the photo stays";
  leave();
  const auto kept = draft();
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->mp3File) << "what was taken out is not kept";

  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->fastPublishView()->clip()) << "and does not come back";
  type(*page, "");
  ui::testing::tap(page->fastPublishView()->toolView()->sendBtn());
  settle();
  EXPECT_EQ(storedReplies("带声音的草稿"), 1);
  EXPECT_EQ(storedReplies("带声音的草稿", ".mp3"), 0) << "the reply went without it";
  EXPECT_FALSE(draft());
}

}  // namespace
}  // namespace hvtest
