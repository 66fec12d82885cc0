/*
 * Checks the topic search: typing a keyword, the request it sends, the rows, their heights, the
 * load-more footer and the ad banner in the table's header. openSearch builds the view in a given
 * style, and searchFor types, searches and returns once the answer has been worked through, so the
 * tests can read the table straight after it. Replies come from the demo site unless a test
 * injects one. The ads come from a shared manager, which has to be filled before the search that
 * brings the banner.
 */
#include "web/search/HVSearchTopicListComponentView.h"

#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "framework/HVRouteTargets.h"
#include "kit/TSLADManager.h"
#include "kit/TSLADView.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "web/search/HVSearchTopicListCell.h"
#include "widgets/LoadMoreTableFooterView.h"

namespace {

class HVSearchTopicListComponentViewTest : public hvtest::RoutedScreenTest {
 protected:
  void TearDown() override {
    // As a member the view would otherwise live on until after the base class has torn down, so it
    // is destroyed here first. The ad manager is shared by all tests and is reset for the next
    // one.
    search_.reset();
    hv::TSLADManager::resetForTesting();
    hvtest::RoutedScreenTest::TearDown();
  }
  hv::HVSearchTopicListComponentView* openSearch(const std::string& style) {
    auto element = std::make_shared<hv::HVComponentViewBaseModel>();
    element->model = std::make_shared<hv::HVComponentModel>();
    element->model->type = "search";
    element->model->style = style;
    search_ = std::make_unique<hv::HVSearchTopicListComponentView>(ui::Rect{0, 0, 320, 504});
    search_->setComponetElement(element);
    return search_.get();
  }
  // Types the keyword and searches, as the field's search key does; waits for the list's answer.
  void searchFor(const std::string& keyword) {
    search_->textfield()->setText("");
    ui::testing::typeText(search_->textfield(), keyword);
    // Counted before the search, so that the request of an earlier search is not taken for this
    // one.
    const auto asked = site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").size();
    search_->searchAction();
    // loading() returns false every time and is called for its effect: once the new request is
    // seen, it drains the operation queue and pumps the events, which brings the rows in. A search
    // that sends nothing waits here until the time runs out.
    pumpUntil([&] { return site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").size() > asked && !loading(); });
  }
  bool loading() {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    return false;
  }
  double rowHeight(int row) {
    auto* table = search_->tableView();
    // A row without a height gives -1, which fails the comparison instead of throwing.
    return table->heightForRowAtIndexPath(*table, {0, row}).value_or(-1);
  }
  int footerState() { return search_->tableView()->loadMoreView()->state(); }

  ui::testing::AlertSink sink_;
  std::unique_ptr<hv::HVSearchTopicListComponentView> search_;
};

TEST_F(HVSearchTopicListComponentViewTest, FieldsPagesHeightsAndATapOpenTheTopic) {
  openSearch("flat");
  searchFor("谢谢");
  ASSERT_EQ(search_->tableDataArr().size(), 20u);
  const auto fields = site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").back().fields;
  EXPECT_EQ(hvtest::sentField(fields, "keyword"), "谢谢");
  EXPECT_EQ(hvtest::sentField(fields, "page"), "1");
  EXPECT_EQ(hvtest::sentField(fields, "pageSize"), "20");
  EXPECT_DOUBLE_EQ(rowHeight(0), 79);
  EXPECT_NE(search_->adView(), nullptr) << "a successful search brings the banner";

  // Changed without searching: if load-more read the field, the second page would mix another
  // keyword's topics into the rows.
  search_->textfield()->setText("别的词");
  search_->tableView()->onLoadMore();
  pumpUntil([&] { return search_->tableDataArr().size() > 20; });
  // The first page brings 20 of the 30 matches and the second the last 10, so the footer ends as
  // finished.
  EXPECT_EQ(search_->tableDataArr().size(), 30u) << "thirty demo topics open with thanks";
  const auto more = site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").back().fields;
  EXPECT_EQ(hvtest::sentField(more, "page"), "2");
  EXPECT_EQ(hvtest::sentField(more, "keyword"), "谢谢") << "a load-more keeps the rows' keyword";
  EXPECT_EQ(footerState(), hv::LoadMoreTableFooterView::Finished);

  // Registered before the tap, so that the topic screen's parameters are recorded when the row
  // opens it.
  recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
  search_->tableView()->didSelectRowAtIndexPath(*search_->tableView(), {0, 1});
  ASSERT_TRUE(pumpUntil([&] { return topRoute<hv::route::TopicContent>() != nullptr; }));
  EXPECT_EQ(topRoute<hv::route::TopicContent>()->topicId, search_->tableDataArr()[1].topicId);
  EXPECT_EQ(topRoute<hv::route::TopicContent>()->boardId, search_->tableDataArr()[1].boardId);
}

TEST_F(HVSearchTopicListComponentViewTest, CardRowsFollowTheirPictureAndBadges) {
  openSearch("card");
  // The topic is both essence and top, to see which badge wins, and has a picture, which makes its
  // row taller.
  const std::string marked = R"({"topic_id":5,"board_id":3,"title":"霍尔凡摄影大赛开始报名","subject":"","user_id":1,)"
                             R"("user_nick_name":"霍尔凡管理员","hits":2048,"replies":66,"last_reply_date":"1700000300000",)"
                             R"("essence":1,"top":1,"pic_path":")" +
                             site().baseUrl() + R"(/forum-site/photo/5_xgsize.png","type_id":0,"sort_id":0,"vote":0})";
  // Served once, so the second search in this test gets the site's own answer.
  site().inject("URL_SUFFIX_SEARCH_TOPIC",
                {.body = R"({"phpResult":{"rs":1,"has_next":0,"list":[)" + marked + "]}}", .times = 1});
  searchFor("霍尔凡摄影大赛");
  ASSERT_EQ(search_->tableDataArr().size(), 1u);
  const double width = ui::Screen::main().bounds().width();
  // The picture's part grows with the screen: at a width of 320 the row would be 149.76 + 103 =
  // 252.76 high.
  EXPECT_NEAR(rowHeight(0), width * 0.468 + 103, 0.01);
  auto* cell = dynamic_cast<hv::HVSearchTopicListCardCell*>(search_->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->badgeView()->isHidden());
  EXPECT_EQ(cell->badgeView()->image().name(), "fr_forum_detail12_jing") << "marrow wins over top";
  searchFor("骑行");
  EXPECT_DOUBLE_EQ(rowHeight(0), 100) << "no picture";
}

TEST_F(HVSearchTopicListComponentViewTest, BlankNoHitsAndFailuresKeepTheRows) {
  openSearch("flat");
  search_->textfield()->setText(" \t ");
  // Called directly, because searchFor would wait for a request that is not sent.
  search_->searchAction();
  ui::testing::pumpEvents();
  ASSERT_FALSE(sink_.alerts().empty());
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("search_keyword_normal"));
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SEARCH_TOPIC").empty()) << "only spaces: nothing sent";

  // Leaves one row as the starting point; the empty and the failed search after it must both keep
  // it.
  searchFor("骑行");
  ASSERT_EQ(search_->tableDataArr().size(), 1u);
  searchFor("没有这样的帖子");
  EXPECT_EQ(search_->tableDataArr().size(), 1u) << "no hits keep the rows";
  EXPECT_EQ(sink_.toasts().back().first, hv::HVLocalizedString("HV_search_no_info_alert"));
  site().inject("URL_SUFFIX_SEARCH_TOPIC", {.body = R"({"phpResult":{"rs":0,"head":{"errInfo":"搜索服务忙"}}})"});
  searchFor("骑行");
  EXPECT_EQ(search_->tableDataArr().size(), 1u);
  EXPECT_EQ(sink_.toasts().back(), std::make_pair(std::string("搜索服务忙"), 1.0));
}

// The banner comes right under the field, whatever kind of search ad fills it, and the rows right under it.
TEST_F(HVSearchTopicListComponentViewTest, TheBannerSitsUnderTheFieldWithNoGapAroundIt) {
  struct Case {
    const char* name;
    const char* ads;
    double banner;
  };
  // The call bar adds 24 to the banner's 80. With the 50 of the search field the header is 154,
  // 130 or 50 high.
  const Case cases[] = {
      {"with a call bar", R"([{"aid":1301,"dt":13,"gt":1,"tx":"搜索推广","tel":"010 6552 1234"}])", 104},
      {"without a bar", R"([{"aid":1302,"dt":13,"gt":2,"tx":"搜索推广"}])", 80},
      {"no ad", "[]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's ads and loads this one's before the search, since a successful
    // search is what brings the banner.
    hv::TSLADManager::resetForTesting();
    hv::TSLADManager::sharedInstance().loadRepliesForTesting(
        R"({"rs":1,"dt6":"8096"})", std::string(R"({"rs":1,"polist":[{"list":)") + c.ads + "}]}");
    openSearch("flat");
    searchFor("谢谢");
    // The ad view is there even without an ad; it then takes no height.
    ASSERT_NE(search_->adView(), nullptr);
    const ui::View* header = search_->tableView()->tableHeaderView();
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->h(), 50 + c.banner);
    EXPECT_DOUBLE_EQ(search_->textfield()->y(), 8) << "the field keeps its place";
    EXPECT_DOUBLE_EQ(search_->tableView()->rectForRowAtIndexPath({0, 0}).y(), header->h());
    // Without an ad there is no card whose place could be checked.
    if (c.banner == 0) continue;
    // The card's tap area spans the ad from its top.
    const auto* card = ui::testing::findView<ui::Button>(search_->adView());
    ASSERT_NE(card, nullptr);
    // Converted to the header's coordinates, so that the top can be compared with the 50 points
    // the field takes.
    const ui::Rect shown = card->convertRect(card->bounds(), header);
    EXPECT_DOUBLE_EQ(shown.y(), 50) << "the ad starts under the field, not over it nor lower";
    const ui::Rect banner = search_->adView()->convertRect(search_->adView()->bounds(), header);
    EXPECT_DOUBLE_EQ(banner.maxY(), header->h()) << "nothing blank under the banner";
  }
}

}  // namespace
