/*
 * Checks how a secondary-navigation page lays out its tab strip and paged area in three styles,
 * and how tabs and pages keep in step. Each test builds a module model, pushes the page without
 * animation and settles before it reads any frame. The expected frames are sums over a 320 × 568
 * screen, so the fixture sets that size before a page opens.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "framework/FrameworkRegistration.h"
#include "framework/HVSecondaryNavViewController.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "widgets/HVSegmentedControl.h"

namespace hvtest {
namespace {

// A secondary-navigation page on a 320 × 568 screen, pushed or as a tab page.
class SecondaryNavTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    window_->setFrame({0, 0, 320, 568});
  }
  // An empty string in titles leaves that component's title unset, which is how a missing title is
  // tested. A tab page is one opened without a back button.
  std::shared_ptr<hv::HVSecondaryNavViewController> open(const std::string& style, std::vector<std::string> titles,
                                                         bool tabPage) {
    auto module = std::make_shared<hv::HVModuleModel>();
    module->type = "secondaryNav";
    module->style = style;
    module->title = "发现";
    for (const auto& title : titles) {
      auto component = std::make_shared<hv::HVComponentModel>();
      component->type = "topiclist";
      component->style = "flat";
      if (!title.empty()) component->title = title;
      component->extParams = std::make_shared<hv::HVExtParamsModel>();
      module->componentList.push_back(component);
    }
    auto page = std::make_shared<hv::HVSecondaryNavViewController>();
    page->setConfigModel(module);
    page->setNeedBackBtn(!tabPage);
    nav().pushViewController(page, false);
    settle();
    return page;
  }
};

TEST_F(SecondaryNavTest, TheDefaultStripSitsUnderTheBarAndShowsFourTabsAtATime) {
  auto page = open("flat", {"一", "二", "三", "四", "五", "六"}, true);
  auto* strip = page->segmentedControl();
  EXPECT_EQ(strip->visitSize, 4);
  EXPECT_EQ(strip->frame().origin, ui::Point(0, 64));
  EXPECT_EQ(strip->frame().height(), 36);
  // The page starts below the bar (64) and the strip (36). A tab page also leaves 50 points free
  // at the bottom, so its height is 418; the pushed pages below keep those 50.
  EXPECT_EQ(page->pageScroll()->frame(), ui::Rect(0, 64 + 36, 320, 568 - 64 - 36 - 50));
  EXPECT_EQ(page->pageScroll()->pageCount, 6);
}

TEST_F(SecondaryNavTest, TheBarStyleMovesTheStripIntoTheBar) {
  struct Row {
    std::vector<std::string> titles;
    double width;
    int visible;
  };
  // The strip is centred in the bar: two tabs give width 160 and x = 80, four tabs give width 180
  // and x = 70 with three of them visible.
  const Row rows[] = {{{"一", "二"}, 160, 2}, {{"一", "二", "三", "四"}, 180, 3}};
  for (const auto& row : rows) {
    auto page = open("subnavTopbar", row.titles, false);
    auto* strip = page->segmentedControl();
    EXPECT_EQ(strip->superview(), page->topNavigationView());
    EXPECT_EQ(strip->frame(), ui::Rect((320 - row.width) / 2, 27, row.width, 30));
    EXPECT_EQ(strip->visitSize, row.visible);
    // The module does have a title, but the strip takes its place in the bar.
    EXPECT_EQ(page->topNavigationView()->titleLabel()->text(), "");
    EXPECT_EQ(page->pageScroll()->frame(), ui::Rect(0, 64, 320, 568 - 64));
  }
}

TEST_F(SecondaryNavTest, TheCardStripsMarkReachesIntoThePage) {
  auto page = open("card", {"一", "二"}, false);
  EXPECT_EQ(page->segmentedControl()->frame().height(), 46);
  // The strip is 46 high while the page begins 36 below the bar, so the two overlap by 10 points.
  EXPECT_EQ(page->pageScroll()->frame(), ui::Rect(0, 64 + 36, 320, 568 - 64 - 36));
}

TEST_F(SecondaryNavTest, TabsAndPagesFollowEachOtherEvenWhenATitleIsMissing) {
  auto page = open("flat", {"一", "", "三"}, false);
  auto* strip = page->segmentedControl();
  // Three components give two segments because one has no title. Indices are not remapped for
  // that: page 2 still selects index 2.
  EXPECT_EQ(strip->numberOfSegments(), 2);
  strip->setSelectedSegmentIndex(1, false, true);
  settle();
  EXPECT_EQ(page->pageScroll()->currentPage(), 1) << "segment i opens page i";
  page->pageSelectedCurrentPosition(2);
  EXPECT_EQ(strip->selectedSegmentIndex(), 2);
}

TEST_F(SecondaryNavTest, AModuleWithoutComponentsShowsOnlyItsBar) {
  auto page = open("flat", {}, false);
  // With no components neither the strip nor the pager is created, so callers must expect null
  // from both.
  EXPECT_EQ(page->segmentedControl(), nullptr);
  EXPECT_EQ(page->pageScroll(), nullptr);
  EXPECT_NE(page->topNavigationView(), nullptr);
}

}  // namespace
}  // namespace hvtest
