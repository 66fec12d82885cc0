// The topic-type strip: chips wrap onto lines 35 points apart from x 70, the strip grows to hold them, and one
// chip at most is selected.
#include <gtest/gtest.h>

#include "composer/publish/HVTopicTypeSelectView.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

using hv::HVTopicTypeSelectView;

class HVTopicTypeSelectViewTest : public hvtest::PlatformTest {};

// Ids run from 1 in the order of the names, so the third name has id 3; the selection test below
// counts on that.
std::vector<hv::HVfilterItem> typesNamed(const std::vector<std::string>& names) {
  std::vector<hv::HVfilterItem> items;
  for (std::size_t i = 0; i < names.size(); ++i) {
    items.push_back({"typeid", boost::json::value(static_cast<std::int64_t>(i + 1)), boost::json::value(names[i])});
  }
  return items;
}

TEST_F(HVTopicTypeSelectViewTest, ChipsWrapFromTheLeftMarginAndTheStripGrowsToHoldThem) {
  const double screen = ui::Screen::main().bounds().width();
  const std::string wide(static_cast<std::size_t>(screen / 4), 'W');  // one chip wider than the screen less 70
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int lines;
  };
  // A line count of 0 means the number depends on the font and the screen, so the loop then asks
  // for no more than a wrap. The last row expects 2 for a single chip: too wide for the first
  // line, it moves down to y 40 and leaves that line empty.
  const std::vector<Case> cases{
      {"none", {}, 1},
      {"one line", {"闲聊", "求助"}, 1},
      {"wrapping", {"闲聊", "求助", "分享", "公告", "活动", "投票", "摄影", "旅行", "美食", "二手"}, 0},
      {"a chip wider than the line", {wide}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HVTopicTypeSelectView strip(ui::Rect{0, 0, screen, 40});
    strip.resetWithArray(typesNamed(c.names));
    const auto& chips = strip.chips();
    ASSERT_EQ(chips.size(), c.names.size());
    // Starts at the first line's y, so a strip without chips is still held to the height of one
    // line, 5 + kItemH + 5.
    double lastY = 5;
    for (std::size_t i = 0; i < chips.size(); ++i) {
      const auto* chip = chips[i];
      const bool opensLine = i == 0 || chip->y() != chips[i - 1]->y();
      if (opensLine) {
        EXPECT_DOUBLE_EQ(chip->x(), HVTopicTypeSelectView::kFirstX) << i;
        // The first chip is compared with itself, since a wide one may sit on the second line; the
        // check on lastY pins it down where the line count is known.
        EXPECT_DOUBLE_EQ(chip->y(), i == 0 ? chip->y() : chips[i - 1]->y() + 35) << i;
        if (i > 0) {
          EXPECT_GT(chips[i - 1]->right() + 5 + chip->w(), screen) << "it did not fit after " << i - 1;
        }
      } else {
        EXPECT_DOUBLE_EQ(chip->x(), chips[i - 1]->right() + 5) << i;
        EXPECT_LE(chip->right(), screen) << i;
      }
      lastY = chip->y();
    }
    if (c.lines > 0) {
      EXPECT_DOUBLE_EQ(lastY, 5 + 35.0 * (c.lines - 1));
    } else {
      EXPECT_GT(lastY, 5) << "ten types do not fit one line";
    }
    EXPECT_DOUBLE_EQ(strip.h(), lastY + HVTopicTypeSelectView::kItemH + 5);
  }
}

TEST_F(HVTopicTypeSelectViewTest, ATappedChipIsTheOneSelected) {
  HVTopicTypeSelectView strip(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 40});
  strip.resetWithArray(typesNamed({"闲聊", "求助", "分享"}));
  EXPECT_EQ(strip.getSeletedModel(), std::nullopt);
  // The selection has to move from the first chip to the third, and the repeated tap shows that a
  // selected chip does not toggle off.
  ui::testing::tap(strip.chips()[0]);
  ui::testing::tap(strip.chips()[2]);
  ui::testing::tap(strip.chips()[2]);
  const auto selected = strip.getSeletedModel();
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->filterId, boost::json::value(3));
  EXPECT_FALSE(strip.chips()[0]->isSelected());
  EXPECT_TRUE(strip.chips()[2]->isSelected()) << "a second tap keeps it";
}

}  // namespace
