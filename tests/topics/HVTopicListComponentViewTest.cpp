// A board's topic list against the local site: rows and heights by style, pulls, pages with ad slots, failures,
// taps, thread templates and the cached first page.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "kit/TSLADManager.h"
#include "platform/WebView.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/ShownWhole.h"
#include "topics/HVListADView.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsScreenTest.h"
#include "topics/rows/HVTopicListCardCell.h"
#include "widgets/HVIndicatorView.h"
#include "widgets/PRFRefreshTableHeaderView.h"
#include "topics/rows/HVTopicListTableViewCell.h"

namespace {

using hv::HVTopicListComponentView;
using Row = HVTopicListComponentView::Row;

class HVTopicListComponentViewTest : public hvtest::TopicsScreenTest {
 protected:
  // Opens a board as a bare list, without the tabs around it. The result is null if another kind
  // of view was made. The rows are ready when it returns, unless the load was made to fail.
  HVTopicListComponentView* openBoard(const std::string& style, double W, const std::string& boardId = "2") {
    auto* view = dynamic_cast<HVTopicListComponentView*>(open("topiclistSimple", style, W, [&](auto& p) {
      p.forumId = boardId;
      p.orderby = "all";
    }));
    settle();
    return view;
  }
  std::vector<forumsite::RecordedRequest> listRequests() { return site().requestsTo("URL_SUFFIX_TOPICLIST"); }
  // A page of 20 topics with ids from `first`, for the next request only.
  void injectPage(int first) {
    // Makes the ids first to first + 19. The reply says there is a next page, so the list can go
    // on asking, and it serves one request only: a test that wants another such page has to inject
    // it again.
    boost::json::array list;
    for (int id = first; id < first + 20; ++id) list.push_back({{"topic_id", id}, {"board_id", 2}, {"title", "帖子"}});
    site().inject(
        "URL_SUFFIX_TOPICLIST",
        {.body = boost::json::serialize(boost::json::object{{"rs", 1}, {"has_next", 1}, {"list", list}}), .times = 1});
  }
  // Gives places among all rows, topics included, because that is how the table addresses them.
  static std::vector<std::size_t> adSlots(const HVTopicListComponentView& view) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < view.rows().size(); ++i)
      if (std::holds_alternative<std::shared_ptr<hv::HVListADViewModel>>(view.rows()[i])) at.push_back(i);
    return at;
  }
  static int topicCount(const HVTopicListComponentView& view) {
    int n = 0;
    // Each comparison adds 1 for a topic and 0 for another kind of row.
    for (const auto& row : view.rows()) n += std::holds_alternative<std::shared_ptr<hv::HVTopicModel>>(row);
    return n;
  }
  // Ad rows that belong to no view: nothing would ever free them, nor their ad's web page.
  static int looseAdRows() {
    // Looks through the widgets of the whole application, since a row without a parent cannot be
    // reached from the list's view tree.
    int loose = 0;
    for (const auto* widget : QApplication::allWidgets())
      loose += dynamic_cast<const hv::HVListADView*>(widget) && !widget->parentWidget();
    return loose;
  }
  // Announcements may stand before the topics, so the index is searched for; -1 means no topic at
  // all.
  static int firstTopicIndex(const HVTopicListComponentView& view) {
    for (std::size_t i = 0; i < view.rows().size(); ++i)
      if (std::holds_alternative<std::shared_ptr<hv::HVTopicModel>>(view.rows()[i])) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(HVTopicListComponentViewTest, ABoardShowsItsTopicsInEachStyleAtTheRowHeights) {
  for (const double W : {320.0, 414.0}) {
    for (const std::string style : {"flat", "card"}) {
      SCOPED_TRACE(style + " at " + std::to_string(W));
      auto* list = openBoard(style, W);
      ASSERT_TRUE(list);
      EXPECT_EQ(topicCount(*list), 20);
      const int first = firstTopicIndex(*list);
      ASSERT_GE(first, 0);
      EXPECT_TRUE(std::holds_alternative<std::shared_ptr<hv::HVAnnoModel>>(list->rows().front()))
          << "announcements come first";
      for (int i = first; i < first + 4; ++i) {
        const auto& topic = *std::get<std::shared_ptr<hv::HVTopicModel>>(list->rows()[static_cast<std::size_t>(i)]);
        const auto rect = list->tableView()->rectForRowAtIndexPath({0, i});
        const auto* model = list->element()->model.get();
        // Each style has its own function for the height, and the table has to give exactly what
        // that function returns for the same topic and element.
        const double expected = style == "card"
                                    ? hv::HVTopicListCardCell::getTopicListCellHightWithItem(topic, model)
                                    : hv::HVTopicListTableViewCell::getTopicListCellHightWithModel(topic, model);
        EXPECT_DOUBLE_EQ(rect.height(), expected);
        if (style == "flat") {
          // A flat row has one of two heights.
          EXPECT_TRUE(expected == 75 || expected == 95);
        }
      }
      auto* cell = list->tableView()->cellForRowAtIndexPath({0, first});
      ASSERT_TRUE(cell);
      const auto& topic = *std::get<std::shared_ptr<hv::HVTopicModel>>(list->rows()[static_cast<std::size_t>(first)]);
      // A cell may cut a long title, so its start is enough. substr counts bytes: six of them are
      // two Chinese characters of three bytes each in UTF-8.
      EXPECT_TRUE(ui::testing::findViewWithText(cell, topic.title.value_or("?")) ||
                  ui::testing::findViewContainingText(cell, topic.title.value_or("?").substr(0, 6)));
      // The page is closed before the next style or width opens its own.
      nav_->popToRootViewControllerAnimated(false);
      ui::testing::pumpEvents();
    }
  }
}

// Each title of a line shows whole in its row, on the line its label measures (a list cuts a longer title).
TEST_F(HVTopicListComponentViewTest, EveryTitleOfALineShowsWholeInItsRow) {
  auto titles = hvtest::textsShownWhole();
  titles.pop_back();
  boost::json::array list;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // Ids from 100 up keep the topics distinct.
    list.push_back({{"topic_id", 100 + i}, {"board_id", 2}, {"title", titles[i]}});
  }
  site().inject(
      "URL_SUFFIX_TOPICLIST",
      {.body = boost::json::serialize(boost::json::object{{"rs", 1}, {"has_next", 0}, {"list", list}}), .times = 1});
  auto* view = openBoard("flat", 375);
  ASSERT_TRUE(view);
  ASSERT_EQ(topicCount(*view), static_cast<int>(titles.size()));
  for (std::size_t i = 0; i < view->rows().size(); ++i) {
    // Rows that are no topics give null here and are skipped.
    const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&view->rows()[i]);
    if (!topic) continue;
    const std::string title = (*topic)->title.value_or("");
    SCOPED_TRACE(title);
    const ui::IndexPath row(0, static_cast<int>(i));
    // Only rows on screen have cells, so each one is scrolled to the top without animation, and
    // the layout pass makes its cell before it is asked for.
    view->tableView()->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Top, false);
    view->tableView()->layoutIfNeeded();
    auto* label = dynamic_cast<ui::Label*>(
        ui::testing::findViewWithText(view->tableView()->cellForRowAtIndexPath(row), title));
    ASSERT_TRUE(label);
    hvtest::expectShownWhole(*label);
  }
}

TEST_F(HVTopicListComponentViewTest, PullsAskPageOneAgainAndTheEndAddsPagesWithAdSlots) {
  // The ads have to be loaded before the list opens, or its slots would have nothing to show.
  hv::TSLADManager::sharedInstance().loadRepliesForTesting(
      R"({"rs":1,"dt1":"8108"})", R"({"rs":1,"polist":[{"list":[{"aid":7,"dt":1,"gt":2,"tx":"一行字"}]}]})");
  injectPage(1);
  auto* list = openBoard("flat", 320, "2");
  ASSERT_TRUE(list);
  const auto before = listRequests().size();
  // The first injection was used up by opening the board, so the refresh needs its own.
  injectPage(1);
  list->tableView()->onRefresh();
  settle();
  EXPECT_EQ(listRequests().size(), before + 1);
  EXPECT_EQ(hvtest::sentField(listRequests().back(), "page"), "1");
  // An ad follows the first 5 topics and then each further 15. Topics fill rows 0 to 4, the ad is
  // row 5, topics fill 6 to 20 and the second ad is row 21. With 20 more topics the next ad comes
  // at 21 + 16 = 37, and the last 5 topics follow it.
  EXPECT_EQ(adSlots(*list), (std::vector<std::size_t>{5, 21}));

  injectPage(101);
  list->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(hvtest::sentField(listRequests().back(), "page"), "2");
  EXPECT_EQ(adSlots(*list), (std::vector<std::size_t>{5, 21, 37}));
  EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 5}).height(), 35) << "the kit's ad fills the slot";

  // A dropped page toasts for 1 s, keeps the rows and where the list stands; the next pull-up asks it again.
  const auto rows = list->rows().size();
  // Moves away from the top, so a failed page that reset the list would be noticed.
  list->tableView()->setContentOffset({0, 600}, false);
  site().inject("URL_SUFFIX_TOPICLIST", {.dropConnection = true, .times = 1});
  list->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(), std::make_pair(hv::HVLocalizedString("request_error_normal"), 1.0));
  EXPECT_EQ(list->rows().size(), rows);
  EXPECT_EQ(list->tableView()->contentOffset().y, 600);
  injectPage(201);
  list->loadDateWithString(hv::HVListLoadMode::LoadMore);
  settle();
  // Page 3 was the one that got lost. Asking for 3 and not 4 shows that a failure does not move
  // the page number on; three pages of 20 then make 60 topics.
  EXPECT_EQ(hvtest::sentField(listRequests().back(), "page"), "3");
  EXPECT_EQ(topicCount(*list), 60);
  // Working out a slot's height may build an ad row just to measure it, and such a row must not
  // outlive the measuring.
  EXPECT_EQ(looseAdRows(), 0) << "sizing the ad slots left rows behind";
}

// Sizing a web ad's slot takes its declared ratio; only a row on screen makes its page (and the engine with it).
TEST_F(HVTopicListComponentViewTest, AWebAdSlotIsSizedByItsRatioAndMakesItsPageOnlyOnScreen) {
  const std::string page = site().baseUrl() + "/kit/page/web-content.html";
  auto& ads = hv::TSLADManager::sharedInstance();
  ads.loadRepliesForTesting(R"({"rs":1,"dt8":"8108"})",
                            R"({"rs":1,"polist":[{"list":[{"aid":1601,"dt":15,"gt":2,"ratio":2,"adu":")" + page +
                                R"("}]}]})");
  // With the draw fixed, the kind of ad is the same on every run. The source belongs to a shared
  // object, so it is put back at the end of the test.
  ads.setRandomSourceForTesting([] { return 0u; });  // an even draw picks the web kind of list ad
  injectPage(1);
  auto* list = openBoard("flat", 320, "2");
  ASSERT_TRUE(list);
  injectPage(1);
  list->tableView()->onRefresh();
  settle();
  ASSERT_EQ(adSlots(*list), (std::vector<std::size_t>{5, 21}));
  // Kept to be compared after the page has loaded: a row that changed its height then would make
  // the list jump.
  const double slotHeight = list->tableView()->rectForRowAtIndexPath({0, 21}).height();
  EXPECT_GT(slotHeight, 100) << "the ratio sizes the slot before any page loads";
  // Checks both directions: a web view on screen has its page, and one off screen has none. The
  // check for at least one view keeps the loop from passing on an empty list. It runs before and
  // after the scroll, when different rows are visible.
  const auto pagesOnlyOnScreen = [&] {
    const auto webs = ui::testing::findViews<ui::WebView>(list->tableView());
    EXPECT_FALSE(webs.empty());
    for (const auto* web : webs) EXPECT_EQ(web->hasPage(), web->isVisible());
  };
  pagesOnlyOnScreen();

  // Brings the second slot to the top of the list, which is what should make its page.
  list->tableView()->setContentOffset({0, list->tableView()->rectForRowAtIndexPath({0, 21}).y()}, false);
  settle();
  auto* row = list->tableView()->cellForRowAtIndexPath({0, 21});
  ASSERT_TRUE(row);
  auto* web = ui::testing::findView<ui::WebView>(row);
  ASSERT_TRUE(web);
  EXPECT_TRUE(web->hasPage());
  // This is a real load by the web engine, hence the long limit of 20 seconds.
  EXPECT_TRUE(ui::testing::pumpUntil([&] { return !web->isLoading() && web->currentURL() == page; },
                                     std::chrono::seconds(20)));
  EXPECT_DOUBLE_EQ(list->tableView()->rectForRowAtIndexPath({0, 21}).height(), slotHeight);
  pagesOnlyOnScreen();
  ads.setRandomSourceForTesting(nullptr);
}

TEST_F(HVTopicListComponentViewTest, ATapOpensTheTopicPageOrATemplatesAddress) {
  // Three of the five entries are objects with an id and become rows. The null and the number are
  // dropped, while topic 12 stays although its title, hits and replies have the wrong types.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = R"({"rs":1,"has_next":0,"list":[
                  {"topic_id":11,"board_id":2,"board_name":"茶馆","title":"普通帖子"},
                  {"topic_id":"a&b","board_id":2,"title":"模板帖子","special":"7"},
                  null, 5, {"topic_id":12,"title":{"bad":1},"hits":[1],"replies":"x"}]})"});
  // These settings are those of the user id -1, the current one here. The template's id is the
  // number 7 and the topic's special is the text "7", so the match has to work across the two
  // types.
  hv::HVUserData::sharedInstance().resetForTesting(boost::json::parse(R"({"currentUid":"-1","-1":{"userSetting":
      {"plugin":{"threadTemplate":[{"id":"","url":"http://t/{tid}"},{"id":7,"url":"http://t/show?tid={tid}&x={tid}"}]}}}})")
                                                       .as_object());
  auto* list = openBoard("flat", 375);
  ASSERT_TRUE(list);
  ASSERT_EQ(topicCount(*list), 3) << "good rows among nulls, numbers and wrong-typed fields show";

  // Calls the table's handler directly. The reply holds no announcements, so row 0 is topic 11.
  list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVTopicContentViewController");
  EXPECT_EQ(topRoute<hv::route::TopicContent>()->topicId, "11");
  EXPECT_EQ(topRoute<hv::route::TopicContent>()->boardId, "2");
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();

  // The template topic's id goes into the address percent-encoded; the template with an empty id never matches.
  list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 1});
  ui::testing::pumpEvents();
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  // Both places of {tid} are filled. A bare & in the id would end the parameter early and begin
  // another, so a&b has to become a%26b.
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, "http://t/show?tid=a%26b&x=a%26b");
}

TEST_F(HVTopicListComponentViewTest, AnUncachedBoardOpenedWhileTheSiteIsDownFillsOnAPullOnceItIsBack) {
  // No number of times is given, so requests keep failing until the injections are cleared.
  site().inject("URL_SUFFIX_TOPICLIST", {.dropConnection = true});
  auto* list = openBoard("flat", 375, "3");
  // Waits for the length of the header's closing animation as well, since its state and inset are
  // read next.
  settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
  EXPECT_EQ(topicCount(*list), 0);
  EXPECT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(list->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal) << "the header closed";
  // An open header holds the rows down with a top inset, so 0 means the space was given back.
  EXPECT_EQ(list->tableView()->contentInset().top, 0);

  // Two failed pulls in a row show that the first leaves the header able to take the next.
  for (int pull = 0; pull < 2; ++pull) {
    ui::testing::drag(list->rootView(), {160, 150}, {160, 450}, 10, 0.2);
    settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
    EXPECT_EQ(list->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal) << "pull " << pull;
    EXPECT_EQ(list->tableView()->contentInset().top, 0) << "pull " << pull;
  }
  site().clearInjections();
  // The same drag of 300 points down as before; only the site has changed.
  ui::testing::drag(list->rootView(), {160, 150}, {160, 450}, 10, 0.2);
  settle();
  EXPECT_EQ(topicCount(*list), 20) << "a pull after the site came back fills the page";
  EXPECT_EQ(list->tableView()->refreshView()->state(), hv::PRFRefreshTableHeaderView::Normal);
}

TEST_F(HVTopicListComponentViewTest, AnEmptyListThatFailedSaysSoAndItsRetryFillsIt) {
  site().inject("URL_SUFFIX_TOPICLIST", {.dropConnection = true});
  auto* list = openBoard("flat", 375, "3");
  settle(hv::PRFRefreshTableHeaderView::kInsetDuration);
  ASSERT_EQ(topicCount(*list), 0);
  const auto covers = ui::testing::findViews<hv::HVIndicatorView>(list->rootView());
  // Exactly one: a second cover over the first would stay behind after the retry.
  ASSERT_EQ(covers.size(), 1u) << "an empty page says the load failed";
  auto* cover = covers[0];
  EXPECT_EQ(cover->indicatorType(), hv::HVIndicatorView::Failed);
  EXPECT_FALSE(cover->isHidden());
  EXPECT_FALSE(cover->loadFailLabel()->isHidden());
  EXPECT_FALSE(cover->loadFailLabel()->text().empty());

  // The site has to answer again before the tap, or the retry fails like the first load.
  site().clearInjections();
  ui::testing::tap(cover->retryButton());
  settle();
  EXPECT_EQ(topicCount(*list), 20) << "the retry loads the page";
  // The cover is hidden and not destroyed, so the pointer from before still holds.
  EXPECT_TRUE(cover->isHidden());
}

TEST_F(HVTopicListComponentViewTest, AReopenedOrColdStartedListShowsItsCachedPageAtOnce) {
  auto* first = openBoard("flat", 375);
  ASSERT_EQ(topicCount(*first), 20);
  // Closes the first list, so the rows checked below cannot be its own.
  nav_->popToRootViewControllerAnimated(false);
  ui::testing::pumpEvents();

  // With the site stopped, rows can only come from the cache.
  site().stop();
  const auto before = alerts_->toasts().size();
  // Opened without openBoard, which settles before it returns: the rows have to be seen while the
  // server load may still be under way.
  auto* again = dynamic_cast<HVTopicListComponentView*>(open("topiclistSimple", "flat", 375, [](auto& p) {
    p.forumId = "2";
    p.orderby = "all";
  }));
  ASSERT_TRUE(pumpUntil([again] { return !again->rows().empty(); }));
  EXPECT_EQ(topicCount(*again), 20) << "the cached page before the server answers";
  settle();
  EXPECT_EQ(topicCount(*again), 20) << "the failed server load keeps it";
  // The failure is still told by a toast, even though the cached rows remain.
  EXPECT_GT(alerts_->toasts().size(), before);
}

}  // namespace
