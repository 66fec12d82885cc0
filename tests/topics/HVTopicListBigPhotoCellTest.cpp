// The big-photo feed card: its height and parts from the list's settings, and in a board's list: the rows at
// their heights, the like, reply, share and board taps.
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "framework/HVPublicViewController.h"
#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsScreenTest.h"
#include "topics/rows/HVBigPhotoRowLayout.h"
#include "topics/rows/HVTopicListBigPhotoCell.h"
#include "screen-support/routed/ShareGridTesting.h"

namespace {

namespace kit = ui::testing;

// Fills the parts the layout can show, with values at its limits: a title of 50 letters against a
// cut at 40, a summary that wraps, 100 replies just above the largest count written out and 99
// likes just on it. The replies are a string and the likes a number, so both kinds of count get
// covered.
hv::HVTopicModel fullTopic() {
  hv::HVTopicModel topic;
  topic.title = std::string(50, 'T');
  topic.subject = "一段摘要[微笑]，写得长一些，好让它折成两行以上，看看高度是否算对了，再多写几个字吧";
  topic.picPath = "http://127.0.0.1/pic_xgsize.png";
  topic.userNickName = "小明";
  topic.sourceType = "topic";
  topic.boardName = "茶馆";
  topic.replies = "100";
  topic.recommendAdd = 99;
  return topic;
}

// Builds row settings as the list does, from its parameters. The three numbers are read together:
// all at 0 means nothing was configured and the defaults hold, while a 0 beside another length
// turns that part off.
hv::HVRowSettings lengths(int title, int summary, int picture) {
  hv::HVExtParamsModel params;
  params.listTitleLength = title;
  params.listSummaryLength = summary;
  params.listImagePosition = picture;
  return hv::HVRowSettings::from(&params);
}

class HVBigPhotoRowLayoutTest : public hvtest::PlatformTest {};

TEST_F(HVBigPhotoRowLayoutTest, HeightsFollowWhatShows) {
  const double S = 320;
  const auto topic = fullTopic();
  const auto all = hv::layoutBigPhotoRow(S, topic, lengths(0, 0, 0));
  // The summary is measured here at 320 - 28 = 292 points, the width the layout has to use too, or
  // the sums below differ.
  const double summary = hv::feedTextHeight(all.summary, 14, S - 28);
  ASSERT_GT(summary, 20) << "two lines or more";
  // 39 points lie below the top of the bar: a bare row has it at 62 and is 62 + 39 = 101 high. A
  // title line moves it to 88, and the picture, the summary and their gaps push it down by 208 +
  // 10 + summary + 10.
  EXPECT_DOUBLE_EQ(all.height, 88 + 208 + 10 + summary + 10 + 39);
  EXPECT_EQ(all.title.text, std::string(40, 'T') + "...") << "all lengths 0 cut at 40";
  EXPECT_TRUE(all.showsPicture);
  EXPECT_DOUBLE_EQ(all.bar.y(), all.summaryOrigin.y + summary + 10);

  hv::HVTopicModel bare;
  bare.sourceType = "topic";
  const auto none = hv::layoutBigPhotoRow(S, bare, lengths(10, 10, 1));
  EXPECT_DOUBLE_EQ(none.height, 101);
  EXPECT_DOUBLE_EQ(none.bar.y(), 62);
  EXPECT_FALSE(none.title.shown);
  EXPECT_FALSE(none.board.shown) << "no board name, no link";

  // Only the title has a length, so the summary goes as well as the picture. The height is 88 + 39
  // = 127, which is the bare row's 101 plus 26 for the title line.
  const auto noPicture = hv::layoutBigPhotoRow(S, topic, lengths(10, 0, 0));
  EXPECT_FALSE(noPicture.showsPicture) << "a picture position of 0 beside other lengths wants none";
  EXPECT_DOUBLE_EQ(noPicture.height, 88 + 39);
}

// A count up to 99 is written out and one of 100 or more reads 99+, for likes and replies alike.
// News rows have no like button, so the reply button moves from 74 to the left edge at 14 and its
// count follows it to 39.
TEST_F(HVBigPhotoRowLayoutTest, CountsSourceTypesAndLongNames) {
  auto topic = fullTopic();
  auto row = hv::layoutBigPhotoRow(320, topic, lengths(0, 0, 0));
  EXPECT_EQ(row.supports.text, "99");
  EXPECT_EQ(row.replies.text, "99+");
  EXPECT_DOUBLE_EQ(row.replyButton.x(), 74);
  topic.recommendAdd = 100;
  topic.sourceType = "news";
  row = hv::layoutBigPhotoRow(320, topic, lengths(0, 0, 0));
  EXPECT_EQ(row.supports.text, "99+");
  EXPECT_FALSE(row.showsSupport);
  EXPECT_DOUBLE_EQ(row.replyButton.x(), 14);
  EXPECT_DOUBLE_EQ(row.replies.frame.x(), 39);

  topic.userNickName = std::string(80, 'N');
  row = hv::layoutBigPhotoRow(320, topic, lengths(0, 0, 0));
  const double fitted = ui::TextLayout::sizeOfLine(*topic.userNickName, ui::Font::systemFont(16)).width;
  // Eighty letters are wider than the row, so the name's frame stops at 320 - 82 = 238.
  EXPECT_DOUBLE_EQ(row.name.frame.width(), 320 - 82);
  EXPECT_DOUBLE_EQ(row.gender.x(), 62 + fitted + 10);
}

class HVTopicListBigPhotoCellTest : public hvtest::TopicsScreenTest {
 protected:
  // Returns null when the registry gives another kind of view, so callers assert on it first.
  // Settling before the return lets them read the rows at once.
  hv::HVTopicListComponentView* openBoard(double W) {
    auto* view = dynamic_cast<hv::HVTopicListComponentView*>(open("topiclistSimple", "imageBig", W, [](auto& p) {
      p.forumId = "2";
      p.orderby = "all";
    }));
    settle();
    return view;
  }
  // A list can start with rows of other kinds, such as announcements, so the first topic's index
  // has to be searched for; -1 means there is none.
  static int firstTopic(const hv::HVTopicListComponentView& list) {
    for (std::size_t i = 0; i < list.rows().size(); ++i)
      if (std::holds_alternative<std::shared_ptr<hv::HVTopicModel>>(list.rows()[i])) return static_cast<int>(i);
    return -1;
  }
  // Gives the model the list itself holds, not a copy, so a like made through the cell shows in
  // it. The row must be a topic, or std::get throws.
  static hv::HVTopicModel& topicAt(const hv::HVTopicListComponentView& list, int row) {
    return *std::get<std::shared_ptr<hv::HVTopicModel>>(list.rows()[static_cast<std::size_t>(row)]);
  }
};

TEST_F(HVTopicListBigPhotoCellTest, ABoardShowsBigPhotoRowsAtTheirHeights) {
  for (const double W : {320.0, 414.0}) {
    SCOPED_TRACE(W);
    auto* list = openBoard(W);
    ASSERT_TRUE(list);
    const int first = firstTopic(*list);
    ASSERT_GE(first, 0);
    for (int i = first; i < first + 4; ++i) {
      auto& topic = topicAt(*list, i);
      // The board is opened with only its id and order set, so default row settings must give the
      // same height as the list's own.
      const auto expected = hv::layoutBigPhotoRow(W, topic, hv::HVRowSettings{}).height;
      EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, i}).height(), expected);
      auto* cell = dynamic_cast<hv::HVTopicListBigPhotoCell*>(list->tableView()->cellForRowAtIndexPath({0, i}));
      // The table has cells only for rows on screen. The first topic must have one, while later
      // ones may be missing on a short screen.
      if (i > first && !cell) continue;  // below the screen
      ASSERT_TRUE(cell);
      // The 0.001 absorbs floating-point rounding.
      EXPECT_LE(cell->btnBox()->frame().maxY() + 14, cell->h() + 0.001) << "the bar stays inside the row";
      EXPECT_EQ(cell->photoImage()->isHidden(), hv::isEmpty(topic.picPath));
      EXPECT_TRUE(cell->boardNameBtn()->isHidden() == hv::isEmpty(topic.boardName));
    }
    // The page is closed so that the next width starts from the root page again.
    nav_->popToRootViewControllerAnimated(false);
    kit::pumpEvents();
  }
}

TEST_F(HVTopicListBigPhotoCellTest, BarButtonsLikeReplyAndShare) {
  hvtest::logInDemoMember(site(), 4);
  hvtest::installSocialApps(true);
  auto* list = openBoard(375);
  ASSERT_TRUE(list);
  const int first = firstTopic(*list);
  auto* cell = dynamic_cast<hv::HVTopicListBigPhotoCell*>(list->tableView()->cellForRowAtIndexPath({0, first}));
  ASSERT_TRUE(cell);
  auto& topic = topicAt(*list, first);
  // Copied now, because topic refers to the live model and its count changes with the like.
  const auto before = topic.recommendAdd;

  cell->supportBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  EXPECT_FALSE(cell->supportBtn()->isEnabled());
  // The button is disabled while the first like is under way, so this second tap must send
  // nothing; the single request counted below shows it.
  cell->supportBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  ASSERT_TRUE(pumpUntil([&] { return cell->supportBtn()->isEnabled(); }));
  ASSERT_EQ(site().requestsTo("URL_SUFFIX_SUPPORT").size(), 1u);
  EXPECT_EQ(hvtest::sentField(site().requestsTo("URL_SUFFIX_SUPPORT")[0], "tid"), topic.sourceId.value_or(""));
  EXPECT_EQ(topic.recommendAdd, before + 1);
  EXPECT_EQ(cell->supportLabel()->text(), std::to_string(before + 1));

  cell->replyBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  kit::pumpEvents();
  const auto* route = topRoute<hv::route::TopicContent>();
  ASSERT_TRUE(route);
  EXPECT_EQ(route->topicId, topic.sourceId);
  EXPECT_TRUE(route->isReplyed);
  // Back to the board, whose cell is needed again for the share tap.
  nav_->popViewControllerAnimated(false);
  kit::pumpEvents();

  cell->shareBtn()->sendActionsForControlEvents(ui::TouchUpInside);
  kit::pumpEvents();
  ASSERT_TRUE(hvtest::tapShareTile(hv::kShareWeChat)) << "the share grid opens";
  // Held by reference, so the wait below sees the message when it is added.
  const auto& sent = hv::HVSocialLibraries::shared().sentMessages();
  ASSERT_TRUE(pumpUntil([&] { return sent.size() == 1; }));
  EXPECT_EQ(sent[0].url, topic.forumTopicUrl.value_or(""));
  EXPECT_EQ(sent[0].title, topic.title.value_or(""));
}

}  // namespace
