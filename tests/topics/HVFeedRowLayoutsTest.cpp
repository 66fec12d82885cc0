// The picture grid, the picture feed, post-bar and side-picture news rows as functions of width and topic.
#include <gtest/gtest.h>

#include "support/PlatformTest.h"
#include "topics/rows/HVFeedRowLayouts.h"

namespace {

using hv::HVRowSettings;
using hv::HVTopicModel;
using ui::Rect;

// Calls the layout functions for the picture grid and for the feed, post-bar and news rows
// directly, with no table or site involved: a width, a topic and settings go in, texts, frames and
// heights come out. topic() builds a filled model and feedSettings() the limits, and the tests
// then alter the one thing they are about. Expected values are mostly worked out from the width,
// which lets the same checks run at 320 and 414.
class HVFeedRowLayoutsTest : public hvtest::PlatformTest {};

// A title or summary limit of 0 leaves that text out. The last field follows from the third, so a
// picture value of 0 also turns pictures off.
HVRowSettings feedSettings(int title, int summary, int picture) { return {title, summary, picture, picture > 0}; }

// Title and subject are optional because an absent text and an empty one are different inputs.
// Pictures are numbered from 0, so two of them are p0 and p1.
HVTopicModel topic(std::optional<std::string> title, std::optional<std::string> subject, std::size_t pictures) {
  HVTopicModel t;
  t.title = std::move(title);
  t.subject = std::move(subject);
  t.userNickName = "小明";
  t.userId = "2";
  t.replies = "12";
  t.recommendAdd = 1234;
  t.boardName = "茶馆";
  for (std::size_t i = 0; i < pictures; ++i) t.imageList.push_back("http://site/p" + std::to_string(i) + "_xgsize.jpg");
  return t;
}

TEST_F(HVFeedRowLayoutsTest, GridTilesByPictureCount) {
  const double V = 320 - 84;
  // Three tiles and two gaps of 5 share the width: (236 - 10) / 3 = 75.33, and a step is 80.33.
  // The cast to float gives the same rounding as the layout, which the exact comparisons below
  // depend on.
  const double side = static_cast<float>((V - 10) / 3);
  const double step = side + 5;
  struct Case {
    std::size_t n;
    std::vector<Rect> firstTiles;
    double height;
  };
  // Four pictures go two by two, so the third tile starts the second row; with five the rows hold
  // three and the fourth tile does. Ten need a fourth row: 4 * 80.33 - 5 = 316.33. A case with no
  // tiles listed checks only count and height.
  const Case cases[] = {
      {0, {}, 0},
      {1, {{0, 0, 150, 150}}, 150},
      {4, {{0, 0, side, side}, {step, 0, side, side}, {0, step, side, side}}, 2 * step - 5},
      {5, {{0, 0, side, side}, {step, 0, side, side}, {2 * step, 0, side, side}, {0, step, side, side}}, 2 * step - 5},
      {9, {{2 * step, 2 * step, side, side}}, 3 * step - 5},
      {10, {}, 4 * step - 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const auto grid = hv::layoutSudoku(V, c.n);
    EXPECT_EQ(grid.tiles.size(), c.n);
    EXPECT_DOUBLE_EQ(grid.height, c.height);
    // The case of nine lists its last tile, not its first, so it is compared with the back of the
    // grid.
    if (c.n == 9) {
      EXPECT_EQ(grid.tiles.back(), c.firstTiles.front());
      continue;
    }
    for (std::size_t i = 0; i < c.firstTiles.size(); ++i) EXPECT_EQ(grid.tiles[i], c.firstTiles[i]) << i;
  }
}

TEST_F(HVFeedRowLayoutsTest, FeedTextRule) {
  const auto t = topic("一二三四五六七八九十百千", "好", 0);
  // The title has twelve characters, so a limit of 10 keeps ten and adds dots; the limit counts
  // characters, not their UTF-8 bytes. The brackets set a title off from the text after it, so a
  // title on its own goes without them.
  EXPECT_EQ(hv::feedText(t, feedSettings(10, 20, 2)), "【一二三四五六七八九十...】好");
  EXPECT_EQ(hv::feedText(t, feedSettings(0, 40, 2)), "好");
  EXPECT_EQ(hv::feedText(t, feedSettings(0, 0, 2)), "");
  EXPECT_EQ(hv::feedText(topic("标题", std::nullopt, 0), feedSettings(40, 40, 2)), "标题");
}

TEST_F(HVFeedRowLayoutsTest, FeedRowHeightsByPictures) {
  const auto none = feedSettings(0, 0, 2);
  for (const double W : {320.0, 414.0}) {
    SCOPED_TRACE(W);
    const double c = static_cast<float>((W - 94) / 3);
    struct Case {
      std::size_t n;
      HVRowSettings s;
      double pictures;
    };
    // The picture part is the grid's height plus a gap of 10: 150 + 10 for one, two rows for four,
    // three for seven. Five pictures with the picture setting at 0 take no room.
    const Case cases[] = {{0, none, 0},
                          {1, none, 160},
                          {4, none, 2 * (c + 5) - 5 + 10},
                          {7, none, 3 * (c + 5) - 5 + 10},
                          {5, feedSettings(0, 0, 0), 0}};
    for (const auto& k : cases) {
      SCOPED_TRACE(k.n);
      // Untitled; passed as std::nullopt, GCC 12 at -O2 warns falsely of an uninitialised text.
      auto t = topic(std::string(), std::string(), k.n);
      t.title.reset();
      t.subject.reset();
      // 45 above the pictures and 35 below. Four pictures at 320 give 45 + 165.67 + 35 = 245.67;
      // the tolerance covers the float rounding of the tile side.
      EXPECT_NEAR(hv::feedRowHeight(W, t, k.s), 45 + k.pictures + 35, 1e-3);
      const auto row = hv::layoutFeedRow(W, t, k.s, true, false);
      EXPECT_EQ(row.showsGrid, k.pictures > 0);
      if (row.showsGrid) {
        EXPECT_DOUBLE_EQ(row.grid.y(), row.name.frame.maxY() + 10) << "10 pt under the name";
      }
    }
  }
  auto cached = topic("标题", "内容", 3);
  // A height already on the topic is returned without measuring, so whoever changes a topic's
  // content has to set this back to 0.
  cached.cellHight = 77;
  EXPECT_EQ(hv::feedRowHeight(320, cached, feedSettings(40, 40, 2)), 77) << "kept on the topic";
}

TEST_F(HVFeedRowLayoutsTest, FeedRowCountsAndBoardLink) {
  auto t = topic("标题", "内容", 0);
  auto row = hv::layoutFeedRow(320, t, feedSettings(40, 40, 2), true, true);
  EXPECT_FALSE(row.board.shown) << "a list of one board does not repeat it";
  EXPECT_EQ(row.counts.supports.text, "1234");
  EXPECT_TRUE(row.counts.showsSupports);
  // The counts are placed from the right edge inwards: replies end at 320 - 10 = 310, and supports
  // end 10 pt before the replies' icon.
  EXPECT_DOUBLE_EQ(row.counts.replies.frame.maxX(), 310);
  EXPECT_DOUBLE_EQ(row.counts.supports.frame.maxX(), row.counts.repliesIcon.x() - 10);
  row = hv::layoutFeedRow(320, t, feedSettings(40, 40, 2), false, true);
  EXPECT_TRUE(row.board.shown) << "a portal row shows its board";
  EXPECT_DOUBLE_EQ(row.board.button.maxX(), 310);
  EXPECT_DOUBLE_EQ(row.board.from.maxX(), row.board.button.x());
  t.sourceType = "news";
  EXPECT_FALSE(hv::layoutFeedRow(320, t, feedSettings(40, 40, 2), false, false).counts.showsSupports);
}

TEST_F(HVFeedRowLayoutsTest, PostBarRowWithAndWithoutText) {
  for (const double W : {320.0, 414.0}) {
    SCOPED_TRACE(W);
    auto bare = topic(std::nullopt, std::nullopt, 5);
    auto row = hv::layoutPostBarRow(W, bare, feedSettings(40, 40, 2), true, false);
    // At 320 the squares are 290 / 3 = 96.67 high, so the row is 54 + 96.67 + 41 = 191.67.
    EXPECT_NEAR(row.height, 54 + (W - 30) / 3 + 41, 1e-3);
    EXPECT_DOUBLE_EQ(row.strip.y(), 64);
    EXPECT_EQ(row.pictures.size(), 3u) << "three squares of five";
    EXPECT_DOUBLE_EQ(row.pictures[2].maxX(), W - 20);
    EXPECT_DOUBLE_EQ(row.time.frame.maxY(), 54) << "the time's bottom meets the avatar's";
    EXPECT_DOUBLE_EQ(hv::postBarRowHeight(W, topic(std::nullopt, std::nullopt, 0), feedSettings(40, 40, 2)), 85);
    // The same five pictures with the setting at 0: none are laid out, and the counts move up to
    // 10 pt below the text.
    row = hv::layoutPostBarRow(W, bare, feedSettings(40, 40, 0), true, false);
    EXPECT_TRUE(row.pictures.empty());
    EXPECT_DOUBLE_EQ(row.counts.replies.frame.y(), row.textFrame.maxY() + 10);
  }
}

TEST_F(HVFeedRowLayoutsTest, NewsRowByWidthAndPicturePosition) {
  EXPECT_EQ(hv::newsRowHeight(320), 85);
  EXPECT_EQ(hv::newsRowHeight(414), 90);
  auto t = topic("一二三四五六七八九十百千", "内容", 0);
  // The settings allow a picture but the topic has no picPath yet, so the title starts at the left
  // edge.
  auto row = hv::layoutNewsRow(320, t, feedSettings(10, 0, 1), true);
  EXPECT_FALSE(row.showsPicture);
  EXPECT_DOUBLE_EQ(row.richTitle.frame.x(), 6);
  EXPECT_EQ(row.richTitle.text, "一二三四五六七八九十...");
  EXPECT_EQ(row.name.text, "小明") << "a topic list row names the author";
  EXPECT_EQ(hv::layoutNewsRow(320, t, feedSettings(10, 0, 1), false).name.text, "茶馆");

  t.picPath = "http://site/p_xgsize.jpg";
  // Setting 2 puts the picture on the right, at x = 414 - 10 - 97 = 307. Setting 1 below puts it
  // on the left, so the title starts at 10 + 97 + 8 = 115.
  row = hv::layoutNewsRow(414, t, feedSettings(10, 0, 2), true);
  EXPECT_TRUE(row.showsPicture);
  EXPECT_EQ(row.picture, (Rect{414 - 10 - 97, 10, 97, 70}));
  EXPECT_DOUBLE_EQ(row.replies.frame.maxX(), row.picture.x() - 10);
  row = hv::layoutNewsRow(414, t, feedSettings(10, 40, 1), true);
  EXPECT_TRUE(row.summaryMode);
  EXPECT_EQ(row.title.text, t.title) << "the whole title; the label truncates it";
  EXPECT_DOUBLE_EQ(row.title.frame.x(), 10 + 97 + 8);
  EXPECT_DOUBLE_EQ(row.summary.frame.maxY(), 90 - 10);
}

}  // namespace
