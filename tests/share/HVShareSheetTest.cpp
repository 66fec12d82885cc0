/*
 * Runs the share sheet from the share call to the app's answer: a call opens the grid, a tapped
 * tile hands a message to a fake installed app, and the answer returns through the caller's block.
 * Tests read the messages from apps() and the answers from results_, as pairs of tile code and
 * success. Sliding animations have to be finished before the grid is measured or tapped, and
 * messages have to be waited for because they are sent later than the tap. An app's automatic
 * answer is switched off before the share when a test wants to answer by hand.
 */
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVUserDefaults.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "share/FRSGlobals.h"
#include "share/QWActionView.h"
#include "share/ShareTest.h"

namespace hvtest {
namespace {

using Kind = hv::HVSocialLibraries::Message::Kind;

class HVShareSheetTest : public ShareTest {
 protected:
  // The content is 141 characters, one more than the 140 that are kept, so the cut can be seen in
  // the sent message.
  hv::HVShareMode topic() {
    return {"帖子标题", std::string(141, 'c'), site().baseUrl() + "/forum-site/topic/1",
            site().baseUrl() + "/forum-site/photo/3_xgsize.png"};
  }
};

TEST_F(HVShareSheetTest, TheGridShowsOneKeyThenTheInstalledApps) {
  share().shareWebWithHVShareMode(topic(), record_);
  finishAnimations();
  EXPECT_EQ(tileCodes(), (std::vector<int>{16, 17, 18, 19, 22, 23}));
  auto* shown = grid();
  ASSERT_TRUE(shown);
  const double W = shown->w(), S = ui::Screen::main().bounds().width();
  // Tiles stand four to a row, so index 5 is row 1, column 1, which puts its corner at W / 4, S /
  // 4. Six tiles fill two rows, hence the S / 4 * 2 in the height below.
  EXPECT_EQ(shown->items()[5]->frame(), (ui::Rect{W / 4, S / 4, W / 4, S / 4})) << "second row, second tile";
  EXPECT_DOUBLE_EQ(shown->h(), S / 4 * 2 + 15 + 35);
  EXPECT_DOUBLE_EQ(shown->bottom(), hv::QWActionView::sharedActionView().h()) << "slid up to the bottom edge";

  // Code 0 is the cancel control, which is not among the tile codes listed above.
  ASSERT_TRUE(tapTile(0));
  finishAnimations();
  EXPECT_FALSE(grid()) << "cancel closes the sheet";
  EXPECT_TRUE(apps().sentMessages().empty());

  // The apps go away after the first sheet has closed; the next share call builds its grid from
  // what is installed then.
  installAll(false);
  share().shareWebWithHVShareMode(topic(), record_);
  finishAnimations();
  EXPECT_EQ(tileCodes(), (std::vector<int>{16})) << "no app installed: the one-key share alone";
  ui::testing::tapAt(window_.get(), {10, 10});
  finishAnimations();
  EXPECT_FALSE(grid()) << "a tap above the grid closes the sheet";
}

TEST_F(HVShareSheetTest, WeChatTakesTheTopicAndAnswersOnce) {
  // The thumbnail is looked up under the small variant's address, so the picture is cached under
  // that and not under shareIcon itself.
  const auto icon = hv::HVxgsizeReplacingBySmall(topic().shareIcon);
  ui::ImageCache::shared().storeImage(ui::Image::named("Icon"), icon);
  share().shareWebWithHVShareMode(topic(), record_);
  finishAnimations();
  ASSERT_TRUE(tapTile(17));
  // Comes before the closing animation is finished, so the second tap still finds its tile and the
  // sheet itself has to ignore it.
  ASSERT_TRUE(tapTile(17)) << "the grid is still there for a moment";
  ASSERT_TRUE(waitForMessages(1));
  pumpUntil([&] { return !results_.empty(); });
  finishAnimations();
  ASSERT_EQ(apps().sentMessages().size(), 1u) << "a double tap sends once";
  const auto& sent = apps().sentMessages()[0];
  EXPECT_EQ(sent.app, App::WeChat);
  EXPECT_EQ(sent.kind, Kind::WebPage);
  EXPECT_EQ(sent.scene, 0);
  EXPECT_EQ(sent.title, "帖子标题");
  EXPECT_EQ(sent.description, std::string(140, 'c')) << "cut to 140 by the helper, which WeChat keeps";
  EXPECT_EQ(sent.url, topic().shareUrl);
  EXPECT_FALSE(sent.thumbBytes.empty()) << "the cached icon is the thumbnail";
  EXPECT_EQ(hv::HVUserDefaults::standardUserDefaults().stringForKey(hv::HVUserDefaults::kShareCurrentPlatform), "17");
  EXPECT_EQ(results_, (std::vector<std::pair<int, bool>>{{17, true}}));
  EXPECT_FALSE(grid());

  // WeChat has already answered by itself, which used up the block, so this further answer must
  // not add a result.
  EXPECT_TRUE(apps().answer(App::WeChat, 0));
  EXPECT_EQ(results_.size(), 1u) << "a second answer is dropped";
}

TEST_F(HVShareSheetTest, APhotoReachesQQWithTheSitesBigPicture) {
  // QQ stays silent, so the test looks at the message alone and no answer arrives in between.
  apps().setAnswer(App::QQ, std::nullopt);
  share().sharePhotoWithPhotoUrl(site().baseUrl() + "/forum-site/photo/7_xgsize.png", nullptr, record_);
  finishAnimations();
  ASSERT_TRUE(tapTile(22));
  ASSERT_TRUE(waitForMessages(1));
  const auto& sent = apps().sentMessages()[0];
  EXPECT_EQ(sent.kind, Kind::Image);
  EXPECT_EQ(ui::Image::fromData(sent.imageBytes).pixelSize().width, 1280) << "the big variant's bytes";
  EXPECT_FALSE(sent.thumbBytes.empty());
  EXPECT_TRUE(alerts_->alerts().empty()) << "a sent message shows no alert";

  finishAnimations();
  // The site has no such picture. The message must still go out, with empty image bytes, and not
  // be held back by the failed load.
  share().sharePhotoWithPhotoUrl(site().baseUrl() + "/forum-site/photo/none_xgsize.png", nullptr, record_);
  finishAnimations();
  ASSERT_TRUE(tapTile(22));
  ASSERT_TRUE(waitForMessages(2));
  EXPECT_TRUE(apps().sentMessages()[1].imageBytes.empty()) << "a missing picture is left out";

  finishAnimations();
  apps().setInstalled(App::QQ, false);
  // Naming the app skips the grid, which would not offer a missing app, and so reaches the alert.
  // The message count stays at the 2 sent before.
  share().shareWithFRShareItem(hv::HVShareFerrunHelp::photoItem(site().baseUrl() + "/forum-site/photo/7_xgsize.png"),
                               hv::HVShareFerrunHelp::QQ);
  ASSERT_TRUE(pumpUntil([&] { return !alerts_->alerts().empty(); }));
  EXPECT_EQ(alerts_->alerts().back().message, "未安装手Q");
  EXPECT_EQ(apps().sentMessages().size(), 2u);
}

TEST_F(HVShareSheetTest, EmptyInputStopsBeforeTheBlockChanges) {
  share().shareWebWithHVShareMode(topic(), hv::HVShareFerrunHelp::WeChatTimeline, record_);
  ASSERT_TRUE(waitForMessages(1));
  EXPECT_EQ(apps().sentMessages()[0].scene, 1) << "moments, with no grid";
  EXPECT_FALSE(grid());
  ASSERT_TRUE(pumpUntil([&] { return !results_.empty(); }));

  // A second block, counted apart from record_, shows whether a rejected share took over the
  // answers. It has to stay at 0 to the end.
  int other = 0;
  const hv::HVShareFerrunHelp::Block count = [&](int, bool) { ++other; };
  // An address of three spaces is treated like an empty one: a toast appears and the call stops.
  share().shareWebWithHVShareMode({"t", "c", "   ", ""}, count);
  EXPECT_EQ(alerts_->toasts().back(), (std::pair<std::string, double>(hv::HVLocalizedString("share_ferrun_error"), 1)));
  share().shareWebWithHVShareMode({"t", "c", "", ""}, hv::HVShareFerrunHelp::Weibo, count);
  share().sharePhotoWithPhotoUrl("", nullptr, count);
  share().shareWithText(" ", count);
  EXPECT_FALSE(grid());
  share().shareWebWithHVShareMode(topic(), 5, count);
  EXPECT_EQ(apps().sentMessages().size(), 1u) << "share type 5 selects nothing";
  EXPECT_TRUE(apps().answer(App::WeChat, 0));
  EXPECT_EQ(other, 0) << "type 5 replaced the block but awaits no answer";
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(HVShareSheetTest, AnAnswerFromAnotherAppIsDropped) {
  // With the automatic answer off, the test chooses which app answers first.
  apps().setAnswer(App::WeChat, std::nullopt);
  share().shareWithText("你好", record_);
  finishAnimations();
  ASSERT_TRUE(tapTile(18));
  ASSERT_TRUE(waitForMessages(1));
  EXPECT_EQ(apps().sentMessages()[0].kind, Kind::Text);
  // These two answers come from apps the share did not go to. They must neither reach the block
  // nor use it up, since WeChat's own answer still has to arrive below.
  EXPECT_TRUE(apps().answer(App::Weibo, 0));
  EXPECT_TRUE(apps().answer(App::QQ, 0));
  EXPECT_TRUE(results_.empty());
  // An answer of -2 is recorded as false, where 0 counted as a success for tile 17.
  EXPECT_TRUE(apps().answer(App::WeChat, -2));
  EXPECT_EQ(results_, (std::vector<std::pair<int, bool>>{{18, false}}));
}

TEST_F(HVShareSheetTest, AnAppShareTakesTheServersAddressAndTitle) {
  site().inject("/share/weibo/wbList.do",
                {.body = R"({"list":[],"shareUrl":"http://app.example/get","content":"服务器给的标题"})"});
  share().shareAppBlock(record_);
  // The title is stored once the server's reply has been taken in. A tap before that could send a
  // message without the server's address and title.
  ASSERT_TRUE(pumpUntil([] {
    return hv::HVUserDefaults::standardUserDefaults().stringForKey("FerrunShareSDK_CurrentContentTitle").has_value();
  }));
  finishAnimations();
  ASSERT_TRUE(tapTile(17));
  ASSERT_TRUE(waitForMessages(1));
  EXPECT_EQ(apps().sentMessages()[0].url, "http://app.example/get");
  EXPECT_EQ(apps().sentMessages()[0].title, "服务器给的标题");
}

}  // namespace
}  // namespace hvtest
