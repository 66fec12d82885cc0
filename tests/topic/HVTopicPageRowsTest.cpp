// The rows of the routed topic page: in the page's own table, at two widths, each row's cell is as high as the
// height the page asked before it existed, and shows all it holds inside it.
#include <gtest/gtest.h>

#include "SiteTopicPage.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"
#include "topic/TopicCellsTest.h"
#include "topic/TopicPageTest.h"
#include "widgets/HVPullTableView.h"

namespace hvtest {
namespace {

class HVTopicPageRowsTest : public TopicPageTest {};

TEST_F(HVTopicPageRowsTest, EveryRowOfThePageIsAsHighAsItsCellLaysOut) {
  const auto id = forumsite::SiteTopicPage::topicIdOf(site(), forumsite::SiteTopicPage::kPictureTopic);
  for (const double W : {320.0, 414.0}) {
    auto* page = openTopic(id, W);
    ASSERT_TRUE(page);
    settle(1.0);  // pictures arrive and their rows reload once
    auto* table = page->tableView();
    const int rows = table->numberOfRowsInSection(0);
    ASSERT_GT(rows, 20);
    for (int i = 0; i < rows; ++i) {
      SCOPED_TRACE(testing::Message() << "W " << W << " row " << i);
      const ui::IndexPath path(0, i);
      table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
      table->layoutIfNeeded();
      auto* cell = table->cellForRowAtIndexPath(path);
      ASSERT_NE(cell, nullptr);
      const double asked =
          hv::HVTopicContentViewController::heightOfRow(&page->rows()[static_cast<std::size_t>(i)], page->titleStyle);
      EXPECT_NEAR(table->rectForRowAtIndexPath(path).height(), asked, 1e-6);
      EXPECT_NEAR(cell->h(), asked, 1e-6);
      expectCellLaidOut(cell, asked, W);
    }
    nav_->popToRootViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
}

}  // namespace
}  // namespace hvtest
