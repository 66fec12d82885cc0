/*
 * Checks a pager that asks its delegate for pages as they are needed, a banner that moves on a
 * timer, and the dots that show the page. In the first test a segmented control drives the pager
 * through its index block, while a recording delegate notes which pages are requested and
 * selected. The banner test advances the clock by the banner's own interval and lets each scroll
 * finish before reading the title.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/Label.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "widgets/HVPageControl.h"
#include "widgets/HVPageScrollView.h"
#include "widgets/HVScrollFlashView.h"
#include "widgets/HVSegmentedControl.h"

namespace {

namespace kit = ui::testing;

// Records calls in order. Every request makes a new view, so the asked list shows whether the
// pager reused a page it had kept.
class Pages : public hv::HVPageScrollViewDelegate {
 public:
  ui::View* pageItemViewWithPositon(int position) override {
    asked.push_back(position);
    return new ui::View(ui::Rect{0, 0, 320, 400});
  }
  void pageSelectedCurrentPosition(int position) override { selected.push_back(position); }
  std::vector<int> asked;
  std::vector<int> selected;
};

class PagingTest : public hvtest::PlatformTest {
 protected:
  std::unique_ptr<ui::View> root = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480});
};

TEST_F(PagingTest, ASegmentedControlDrivesALazyPagerThatKeepsThreePages) {
  Pages pages;
  auto* pager = new hv::HVPageScrollView(ui::Rect{0, 40, 320, 400});
  pager->pageDelegate = &pages;
  pager->pageCount = 5;
  root->addSubview(pager);
  auto* tabs = new hv::HVSegmentedControl(std::vector<std::string>{"一", "二", "三", "四", "五"});
  tabs->visitSize = 5;
  tabs->indexChangeBlock = [pager](int index) { pager->setCurrentItem(index); };
  root->addSubview(tabs);
  tabs->drawControlWithFrame(ui::Rect{0, 0, 320, 40}, ui::Image());

  // Five tabs share 320, 64 each, so x 160 lies in the third, from 128 to 192.
  kit::tapAt(root.get(), {160, 20});  // the third tab
  EXPECT_EQ(pages.selected, std::vector<int>{2});
  // The selected page is requested first, then the next one, then the previous one.
  EXPECT_EQ(pages.asked, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(pager->keptPositions(), (std::vector<int>{1, 2, 3}));
  // Pages sit side by side at index x 320: page 2 at 640, page 3 at 960.
  EXPECT_EQ(pager->contentOffset().x, 640);
  EXPECT_EQ(pager->getCurrentItem(3)->x(), 960);

  // Cleared so that the next check sees new requests only. Moving from 2 to 3 keeps pages 2 and 3,
  // drops 1 and asks for 4.
  pages.asked.clear();
  pager->setCurrentItem(3);
  EXPECT_EQ(pages.asked, std::vector<int>{4}) << "only the new neighbour";
  EXPECT_EQ(pager->keptPositions(), (std::vector<int>{2, 3, 4}));

  // Valid pages are 0 to 4. currentPage keeps the number it was given even though the view falls
  // back to page 0.
  pager->setCurrentItem(5);
  EXPECT_EQ(pager->currentPage(), 5);
  EXPECT_EQ(pager->contentOffset().x, 0) << "an index past the pages shows page 0";
}

TEST_F(PagingTest, TheFirstPageRefusesADragToTheRight) {
  Pages pages;
  auto* pager = new hv::HVPageScrollView(ui::Rect{0, 0, 320, 400});
  pager->pageDelegate = &pages;
  pager->pageCount = 3;
  root->addSubview(pager);
  pager->setCurrentItem(0);
  // The finger moves 200 points to the right, which would uncover something before page 0, so the
  // offset must not move.
  kit::drag(root.get(), {100, 200}, {300, 200}, 10, 0.05);
  EXPECT_EQ(pager->contentOffset().x, 0);
}

TEST_F(PagingTest, TheBannerWrapsAfterItsThirdTickAndStopsOffTheTree) {
  auto* banner = new hv::HVScrollFlashView(ui::Rect{0, 0, 320, 160},
                                           {{"/a.png", "第一张"}, {"/b.png", "第二张"}, {"/c.png", "第三张"}}, "card");
  root->addSubview(banner);
  // Three items take five page widths, and the first rests at offset 320, which leaves one extra
  // slot at either end for the wrap.
  EXPECT_EQ(banner->scrollView()->contentSize().width, 5 * 320);
  EXPECT_EQ(banner->titleLabel()->text(), "第一张");
  for (int tick = 1; tick <= 2; ++tick) {
    kit::advanceTime(hv::HVScrollFlashView::kInterval);
    // Lets the scroll started by the tick finish, so the title and dots belong to the new item.
    kit::advanceTime(0.5);
  }
  EXPECT_EQ(banner->titleLabel()->text(), "第三张");
  EXPECT_EQ(banner->pageControl()->displayedPage(), 2);
  kit::advanceTime(hv::HVScrollFlashView::kInterval);
  kit::pumpEvents();
  EXPECT_EQ(banner->scrollView()->contentOffset().x, 320) << "back to the first item without animation";
  EXPECT_EQ(banner->titleLabel()->text(), "第一张");

  // The timer follows the view tree: leaving it stops the timer, and coming back starts it again.
  banner->removeFromSuperview();
  EXPECT_FALSE(banner->isTimerRunning());
  root->addSubview(banner);
  EXPECT_TRUE(banner->isTimerRunning());
}

TEST_F(PagingTest, NoItemsShowAPlaceholderWithoutTimerOrDots) {
  auto* banner = new hv::HVScrollFlashView(ui::Rect{0, 0, 320, 160}, {}, "card");
  root->addSubview(banner);
  EXPECT_FALSE(banner->isTimerRunning());
  EXPECT_EQ(banner->pageControl(), nullptr);
}

TEST_F(PagingTest, FourDotsNeedEightySixPointsAndASinglePageHides) {
  hv::HVPageControl dots(1);
  dots.setIndicatorDiameter(6);
  dots.setIndicatorSpace(6);
  dots.setNumberOfPages(4);
  // Four dots of 6 and three gaps of 6 take 42 points; the other 44 of the width is room around
  // them.
  EXPECT_EQ(dots.size(), (ui::Size{86, 44}));
  dots.setHidesForSinglePage(true);
  // The flag is already set, so changing the count alone has to update the visibility.
  dots.setNumberOfPages(1);
  EXPECT_TRUE(dots.isHidden());
}

}  // namespace
