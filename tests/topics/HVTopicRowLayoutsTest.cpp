// Row heights and frames of the flat, card, announcement and board header rows at two screen widths.
#include <gtest/gtest.h>

#include "platform/Font.h"
#include "platform/TextLayout.h"
#include "support/PlatformTest.h"
#include "topics/rows/HVTopicRowLayouts.h"

namespace {

using hv::HVRowSettings;
using hv::HVTopicModel;
using ui::Rect;

class HVTopicRowLayoutsTest : public hvtest::PlatformTest {};

HVTopicModel topic(std::optional<std::string> subject, std::optional<std::string> picPath) {
  HVTopicModel t;
  t.title = "一个标题";
  t.subject = std::move(subject);
  t.picPath = std::move(picPath);
  t.userNickName = "小明";
  t.replies = "12";
  t.hits = "345";
  return t;
}

// Builds the settings through HVExtParamsModel, the same model a component's parameters come in.
// The arguments are the title length, the summary length and the picture position. In the cases
// below 1 puts the picture left, 2 puts it right, and 0 hides it unless both lengths are 0 too.
HVRowSettings settings(int title, int summary, int picture) {
  hv::HVExtParamsModel params;
  params.listTitleLength = title;
  params.listSummaryLength = summary;
  params.listImagePosition = picture;
  return HVRowSettings::from(&params);
}

// With the picture on the left the title starts at 10 + 76 + 5 = 91 and is 320 - 91 - 10 = 219
// wide. On the right at 414 the picture starts at 414 - 10 - 76 = 328, which leaves the title 328
// - 5 - 10 = 313. A shown summary or picture makes the row 95 high, neither makes it 75. A summary
// length of 0 hides the summary, but three zeros together act like 40, 40, 2.
TEST_F(HVTopicRowLayoutsTest, FlatRowHeightsAndFrames) {
  struct Case {
    double W;
    std::optional<std::string> subject, pic;
    HVRowSettings s;
    double height;
    Rect title, picture;
    bool summaryShown;
  };
  const std::string pic = "http://x/xgsize/a.png";
  const std::vector<Case> cases = {
      {320, "摘要", std::nullopt, settings(40, 40, 2), 95, {10, 10, 300, 18}, {}, true},
      {320, "摘要", std::nullopt, settings(40, 0, 2), 75, {10, 10, 300, 40}, {}, false},
      {320, std::nullopt, pic, settings(40, 0, 1), 95, {91, 10, 219, 60}, {10, 10, 76, 60}, false},
      {414, "摘要", pic, settings(40, 40, 2), 95, {10, 10, 313, 18}, {328, 10, 76, 60}, true},
      {414, "摘要", pic, settings(0, 0, 0), 95, {10, 10, 313, 18}, {328, 10, 76, 60}, true},
      {414, std::nullopt, std::nullopt, settings(40, 40, 2), 75, {10, 10, 394, 40}, {}, false},
  };
  for (const auto& c : cases) {
    const auto row = hv::layoutFlatRow(c.W, topic(c.subject, c.pic), c.s);
    SCOPED_TRACE(testing::Message() << "W " << c.W << " height " << c.height);
    EXPECT_EQ(row.height, c.height);
    EXPECT_EQ(row.title.frame, c.title);
    EXPECT_EQ(row.summary.shown, c.summaryShown);
    EXPECT_EQ(row.showsPicture, !c.picture.isEmpty());
    if (row.showsPicture) {
      EXPECT_EQ(row.picture, c.picture);
      // The picture is asked for at another size: the xgsize part of the path is swapped for
      // ferrunSmallPreview.
      EXPECT_EQ(row.pictureUrl, "http://x/ferrunSmallPreview/a.png");
    }
    // The line sits flush with the row's bottom and is thinner on screens wider than 375.
    EXPECT_DOUBLE_EQ(row.line.height(), c.W > 375 ? 0.33 : 0.5);
    EXPECT_DOUBLE_EQ(row.line.y(), c.height - row.line.height());
  }
}

TEST_F(HVTopicRowLayoutsTest, FlatRowCutsTheTitleAndMarksEssenceOverTop) {
  auto t = topic(std::nullopt, std::nullopt);
  t.title = "一二三四五六七八九十";
  t.essence = 1;
  t.top = 1;
  const auto row = hv::layoutFlatRow(320, t, settings(4, 0, 0));
  // The limit counts characters, not bytes: four of the ten are kept, then the dots are added.
  EXPECT_EQ(row.title.text, "一二三四...");
  EXPECT_EQ(row.mark, "fr_forum_detail12_jing2.png");
  t.essence = 0;
  EXPECT_EQ(hv::layoutFlatRow(320, t, settings(4, 0, 0)).mark, "fr_forum_detail12_ding2.png");
  t.top = 0;
  EXPECT_FALSE(hv::layoutFlatRow(320, t, settings(4, 0, 0)).mark);
}

// With a picture the height is 0.468 of the width plus 105 with a summary or 61 without, so 320
// gives 149.76 + 105 = 254.76. With a summary and no picture it is 96.
TEST_F(HVTopicRowLayoutsTest, CardRowHeights) {
  const std::string pic = "http://x/xgsize/a.png";
  struct Case {
    double W;
    std::optional<std::string> subject, pic;
    HVRowSettings s;
    double height;
  };
  const std::vector<Case> cases = {
      {320, "摘要", std::nullopt, settings(40, 40, 2), 96},
      {320, "摘要", pic, settings(40, 40, 0), 96},
      {320, "摘要", pic, settings(40, 40, 2), 320 * 0.468 + 105},
      {414, std::nullopt, pic, settings(40, 40, 2), 414 * 0.468 + 61},
      {414, "摘要", pic, settings(40, 0, 2), 414 * 0.468 + 61},
      {414, "摘要", pic, settings(0, 0, 0), 414 * 0.468 + 105},
  };
  for (const auto& c : cases) {
    const auto row = hv::layoutCardRow(c.W, topic(c.subject, c.pic), c.s);
    EXPECT_DOUBLE_EQ(row.height, c.height) << c.W;
    EXPECT_DOUBLE_EQ(row.card.maxY(), row.height) << "the card meets the row's bottom edge";
    EXPECT_EQ(row.summary.frame.y(), row.showsPicture ? c.W * 0.468 + 45 : 40);
    // The card clips what it holds: the footer's line boxes stay inside it and below its separator.
    for (const auto* text : {&row.footer.date, &row.footer.name, &row.footer.replies, &row.footer.hits}) {
      // Footer frames are relative to the card, so they are held against its height and not
      // against its bottom edge in the row.
      EXPECT_LE(text->frame.maxY(), row.card.height() - 1) << c.W << " " << text->text;
      // The 1e-9 lets a text touch the separator despite rounding.
      EXPECT_GE(text->frame.y() + 1e-9, row.line.maxY()) << c.W << " " << text->text;
    }
  }
}

TEST_F(HVTopicRowLayoutsTest, AnnouncementRowsDependOnlyOnTheLook) {
  hv::HVAnnoModel anno;
  anno.title = "【公告】一条很长很长的公告标题，长到两行也放不下的程度，还要再长一点才行，继续写下去";
  // The line height is measured here, so the expected heights follow the font in use.
  const double L = ui::TextLayout::sizeOfLine("test", ui::Font::systemFont(16)).height;
  EXPECT_DOUBLE_EQ(hv::layoutAnnoRow(320, anno, true).height, 2 * L + 46);
  EXPECT_DOUBLE_EQ(hv::layoutAnnoRow(320, anno, false).height, 2 * L + 37);
  // A title of one character still gets the room of two lines.
  anno.title = "短";
  EXPECT_DOUBLE_EQ(hv::layoutAnnoRow(414, anno, false).height, 2 * L + 37);
  EXPECT_EQ(hv::layoutAnnoRow(414, anno, false).title.lines, 2);
}

TEST_F(HVTopicRowLayoutsTest, BoardHeaderShowsAtMostThreePinnedTopics) {
  hv::HVTopTopicListForumInfo info;
  info.title = "茶馆";
  info.desc = "短";
  for (int i = 0; i < 5; ++i) info.topTopicList.push_back({"置顶" + std::to_string(i), std::to_string(i)});
  // Three of the five pinned topics are kept, in their given order, and the header is 200 - 80 =
  // 120 higher than its board part. Passing true adds another 10.
  const auto plain = hv::layoutBoardHeader(320, info, false);
  EXPECT_EQ(plain.boardPart, 80);
  EXPECT_EQ(plain.height, 200);
  EXPECT_EQ(plain.pinned.size(), 3u);
  EXPECT_EQ(plain.pinned[1].tid, "1");
  EXPECT_EQ(hv::layoutBoardHeader(320, info, true).height, 210);

  info.topTopicList.clear();
  const auto none = hv::layoutBoardHeader(414, info, true);
  EXPECT_DOUBLE_EQ(none.line.y(), none.height - 10 - 0.33);
  info.desc = std::string(400, 'x') + " 很长的描述";
  EXPECT_GT(hv::layoutBoardHeader(320, info, false).boardPart, 80);
}

}  // namespace
