/*
 * Checks the endless banner by moving the test clock and sending drags and taps. The items are
 * laid over 40 virtual pages each, the banner starts on the middle page, and page modulo item
 * count gives the item for the picture, caption, dot and reported tap. Items have to be added
 * before drawSlideView, which builds the pages from them. A timer turns the page every five
 * seconds, and the later tests follow it through wrapping, redrawing, leaving the window and
 * deletion.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "KitTest.h"
#include "kit/TSLSlideView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/testing/Testing.h"

namespace {

using hv::TSLSlideView;

// Keeps the tapped item indexes in order; these are item numbers, not virtual page numbers.
struct TapRecorder : hv::TSLSlideViewDelegate {
  void onClickSlideView(int index) override { indexes.push_back(index); }
  std::vector<int> indexes;
};

class TSLSlideViewTest : public kittest::KitTest {
 protected:
  static constexpr double W = 320;

  // A banner in the window over the site's pictures, drawn and settled on its first page.
  TSLSlideView* drawBanner(const std::vector<std::pair<std::string, std::string>>& items) {
    auto* banner = new TSLSlideView({0, 64, W, 140});
    banner->setSlideDelegate(&taps);
    root->view()->addSubview(banner);
    for (const auto& [picture, title] : items) {
      banner->addSubInfoWithImageURL(site().baseUrl() + "/kit/ad/ad" + picture + ".640x280.png", title);
    }
    banner->drawSlideView();
    // This time counts towards the first five seconds, so tests that add up the clock must include
    // it.
    ui::testing::advanceTime(0.35);
    return banner;
  }
  // The tests compare with ascending lists, so this relies on pageViewDic being walked in key
  // order.
  static std::vector<int> pagesOf(const TSLSlideView* banner) {
    std::vector<int> pages;
    for (const auto& entry : banner->imageScrollView()->pageViewDic()) pages.push_back(entry.first);
    return pages;
  }
  static void pageBack(TSLSlideView* banner) {
    // The drag takes window coordinates, hence the conversion. It runs from x 60 to 260, over half
    // of the 320-point page, which brings the previous page in; the second afterwards lets it
    // settle.
    const ui::Point at = banner->convertPoint({60, 60}, nullptr);
    ui::testing::drag(banner->rootView(), at, {at.x + 200, at.y});
    ui::testing::advanceTime(1);
  }

  TapRecorder taps;
};

TEST_F(TSLSlideViewTest, ThreeSitePicturesStartOnPage60WithTheirCaptionAndDots) {
  TSLSlideView* banner = drawBanner({{"81", "第一张"}, {"82", ""}, {"83", "第三张"}});
  auto* pages = banner->imageScrollView();
  // Three items at 40 pages make 120, and the middle page 60 shows item 0, as 60 % 3 is 0.
  EXPECT_EQ(pages->pageCount(), 120);
  EXPECT_EQ(banner->currentPosition(), 60);
  EXPECT_EQ(pages->contentOffset().x, 60 * W);
  EXPECT_EQ(pagesOf(banner), (std::vector<int>{59, 60, 61}));

  std::vector<double> dots;
  for (auto* dot : banner->dots()) dots.push_back(dot->frame().x());
  // Sorted because the current dot trades places with the others, so the list need not run from
  // left to right.
  std::sort(dots.begin(), dots.end());
  EXPECT_EQ(dots, (std::vector<double>{W - 37, W - 28, W - 19}));
  EXPECT_EQ(banner->imageView()->frame(), (ui::Rect{W - 37, 7, 9, 6})) << "the current dot moved onto item 0";
  EXPECT_EQ(banner->titleBoxView()->frame(), (ui::Rect{0, 120, W, 20}));
  // 320 - 27 - 20 gives 273 points; 27 is the width of three dots at 9 points each.
  EXPECT_EQ(banner->titleLabel()->frame().width(), W - 27 - 20);
  EXPECT_EQ(banner->titleLabel()->text(), "第一张");
  EXPECT_EQ(banner->titleBoxView()->contentsImage().name(), "fr_forum_card_bg1");

  auto* shown = dynamic_cast<ui::ImageView*>(pages->getCurrentItem(60));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->frame(), (ui::Rect{60 * W, 0, W, 140}));
  // The picture arrives over the network, so its real width of 640 shows that it has replaced
  // whatever was there before.
  ASSERT_TRUE(pumpUntil([shown] { return shown->image().size().width == 640; }));
  EXPECT_EQ(hits("/kit/ad/ad81.640x280.png"), 1u);
}

TEST_F(TSLSlideViewTest, AdvancesFiveSecondsAfterEveryPageChangeAndTapsReportTheItemShown) {
  TSLSlideView* banner = drawBanner({{"81", "第一张"}, {"82", ""}, {"83", "第三张"}});
  // With the 0.35 s from drawBanner this makes 4.85 s, just short of a turn; the next 0.6 s
  // reaches 5.45 s and passes it.
  ui::testing::advanceTime(4.5);
  EXPECT_EQ(banner->currentPosition(), 60);
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(banner->currentPosition(), 61);
  EXPECT_EQ(banner->titleLabel()->text(), "");
  EXPECT_TRUE(banner->titleBoxView()->contentsImage().isNull()) << "no caption, no strip";
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(banner->imageView()->frame().x(), W - 28);
  ui::testing::tap(banner);
  EXPECT_EQ(taps.indexes, (std::vector<int>{1}));

  // Two swipes go from page 61 to 59, and 59 % 3 is 2, the third item.
  pageBack(banner);
  pageBack(banner);
  EXPECT_EQ(banner->currentPosition(), 59);
  EXPECT_EQ(banner->titleLabel()->text(), "第三张");
  ui::testing::tap(banner);
  EXPECT_EQ(taps.indexes, (std::vector<int>{1, 2}));
  EXPECT_EQ(pagesOf(banner), (std::vector<int>{58, 59, 60}));
  EXPECT_EQ(banner->imageScrollView()->subviews().size(), 3u) << "never more than three page views";

  // At least 6.9 s have now passed since the timer turned to page 61, so a timer that had not been
  // restarted would have turned again.
  ui::testing::advanceTime(4.5);
  EXPECT_EQ(banner->currentPosition(), 59) << "the swipe started the five seconds again";
}

// The timer wraps from the last virtual page to page 0; one item keeps advancing over its own pages.
TEST_F(TSLSlideViewTest, TheLastVirtualPageWrapsToPageZeroAndOneItemStillAdvances) {
  TSLSlideView* three = drawBanner({{"81", "甲"}, {"82", "乙"}, {"83", "丙"}});
  // Page 119 is the last of 120. The next turn has to go to page 0, which shows item 0 again, so
  // the order of items is unbroken.
  three->imageScrollView()->setCurrentItem(119);
  ui::testing::advanceTime(5.1);
  EXPECT_EQ(three->currentPosition(), 0);
  EXPECT_EQ(three->titleLabel()->text(), "甲");
  ui::testing::tap(three);
  ui::testing::advanceTime(5.1);
  ui::testing::tap(three);
  EXPECT_EQ(taps.indexes, (std::vector<int>{0, 1}));
  EXPECT_EQ(pagesOf(three), (std::vector<int>{0, 1, 2}));
  // The second banner takes the same place in the window, so the first one goes before it is
  // drawn.
  delete three;

  TSLSlideView* one = drawBanner({{"84", "唯一"}});
  EXPECT_EQ(one->imageScrollView()->pageCount(), 40);
  EXPECT_EQ(one->currentPosition(), 20);
  // 0.35 s and 10.2 s make 10.55 s, two turns: page 20 becomes 22.
  ui::testing::advanceTime(10.2);
  EXPECT_EQ(one->currentPosition(), 22);
  EXPECT_EQ(one->titleLabel()->text(), "唯一");
  ui::testing::tap(one);
  EXPECT_EQ(taps.indexes.back(), 0);
}

TEST_F(TSLSlideViewTest, AnEmptyBannerShowsThePlaceholderAndARedrawReplacesTheOldViews) {
  TSLSlideView* banner = drawBanner({});
  ASSERT_NE(banner->placeholder(), nullptr);
  EXPECT_EQ(banner->placeholder()->image().name(), "fr_forum_portal_img");
  EXPECT_TRUE(banner->dots().empty());
  EXPECT_FALSE(banner->isTimerRunning());
  ui::testing::tap(banner);
  EXPECT_TRUE(taps.indexes.empty());

  // The first round replaces the placeholder, the second replaces real pages; neither may leave
  // old views behind.
  for (int round = 0; round < 2; ++round) {
    banner->clearSubInfos();
    banner->addSubInfoWithImageURL(site().baseUrl() + "/kit/ad/ad81.640x280.png", "甲");
    // An item without picture or title still counts, so there are two dots and 80 pages.
    banner->addSubInfoWithImageURL("", "");
    banner->drawSlideView();
  }
  EXPECT_EQ(banner->placeholder(), nullptr);
  EXPECT_EQ(ui::testing::findViews<hv::TSLSlideScrollView>(banner).size(), 1u);
  EXPECT_EQ(banner->subviews().size(), 2u) << "pages and caption strip only";
  EXPECT_EQ(banner->dots().size(), 2u);

  // Items cleared after drawing leave the pages with the placeholder, and nothing divides by zero.
  banner->clearSubInfos();
  ui::testing::advanceTime(5.4);
  // The 80 pages start at 40 and the timer turns once, although the item list is now empty.
  EXPECT_EQ(banner->currentPosition(), 41);
  auto* page = dynamic_cast<ui::ImageView*>(banner->imageScrollView()->getCurrentItem(41));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->image().name(), "fr_forum_portal_img");
  EXPECT_EQ(banner->titleLabel()->text(), "");
}

// Out of the tree the timer stops; out of the window it does not page; a deleted banner's timer is gone.
TEST_F(TSLSlideViewTest, TheTimerStopsOffTheTreeAndNeverOutlivesTheBanner) {
  TSLSlideView* banner = drawBanner({{"81", "甲"}, {"82", "乙"}});
  ASSERT_TRUE(banner->isTimerRunning());
  banner->removeFromSuperview();
  EXPECT_FALSE(banner->isTimerRunning());
  ui::testing::advanceTime(6);
  EXPECT_EQ(banner->currentPosition(), 40);

  // This view belongs to no window, so the banner has a parent and a running timer but must stay
  // on its page.
  ui::View detached({0, 0, 320, 200});
  detached.addSubview(banner);
  EXPECT_TRUE(banner->isTimerRunning());
  ui::testing::advanceTime(5.1);
  EXPECT_EQ(banner->currentPosition(), 40) << "not paged out of sight";

  root->view()->addSubview(banner);
  ui::testing::advanceTime(5.1);
  EXPECT_EQ(banner->currentPosition(), 41);
  delete banner;
  // Runs past the next turn, when a timer still pointing at the deleted banner would fire.
  ui::testing::advanceTime(6);
}

}  // namespace
