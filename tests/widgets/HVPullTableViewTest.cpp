/*
 * Tests the pull-to-refresh and load-more list, first inside a small topic-list screen against the
 * local site, then its header and footer views alone. A gesture makes the table call its delegate,
 * BoardScreen, which queues a service call; the answer comes back to finish, which updates the
 * rows and the footer state. Tests compare the screen's counters with the site's request log to
 * prove that a gesture asked once, or not at all. Replies are held at the site wherever a state
 * has to be seen while loading, because gestures and animations pump events and could let the
 * answer in early.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/HVServiceSupport.h"
#include "api/HVTopicListService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVOwner.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"
#include "support/SentFields.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVCoolTableView.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using Footer = hv::LoadMoreTableFooterView;
using Header = hv::PRFRefreshTableHeaderView;

// The key under which the site logs topic-list requests and under which the tests inject held or
// failing replies.
constexpr const char* kTopicList = "URL_SUFFIX_TOPICLIST";

// A list screen as the topic list builds one: page 1 on refresh, the next page on load-more, 3 after the last
// page, 4 when nothing is listed, the reply's error as a one-second toast.
class BoardScreen : public hv::HVPullRefreshViewDelegate,
                    public hv::PullTableViewDelegate,
                    public ui::TableViewDataSource {
 public:
  // The tests rely on 20 topics to a page: board 2 holds 25, so its second page brings 5 and is
  // the last.
  explicit BoardScreen(const std::string& boardId)
      : service_(std::make_shared<hv::HVTopicListService>(boardId, 20)),
        root_(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480})) {
    table = new hv::HVCoolTableView(ui::Rect{0, 0, 320, 480}, ui::TableViewStyle::Plain, "fr_forum_refresh",
                                    ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
    table->setDataSource(this);
    table->setPullDelegate(this);
    table->setPullTableViewDelegate(this);
    root_->addSubview(table);
  }

  ui::View* root() const { return root_.get(); }
  // Created in the constructor and placed in root_; nothing in this class deletes it.
  hv::HVCoolTableView* table;
  std::vector<std::string> titles;
  // Counts failed loads as well as good ones, so a wait on it ends either way. The two counters
  // below go up when the table asks, before any answer, and refreshes includes the opening one.
  int loadsFinished = 0;
  int refreshes = 0;
  int loadMores = 0;

  void pullRefreshViewDidTriggerRefresh(ui::View&) override {
    ++refreshes;
    load(true);
  }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override {
    ++loadMores;
    load(false);
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(titles.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override {
    ui::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier("topic");
    if (cell == nullptr) cell = new ui::TableViewCell("topic");
    // The row indexes titles directly, so every change to titles must be followed by reloadData
    // before the table asks for cells again.
    cell->textLabel()->setText(titles[static_cast<std::size_t>(path.row)]);
    return cell;
  }

 private:
  void load(bool reload) {
    // The queued work holds its own reference to the service rather than going through this
    // screen.
    auto service = service_;
    hv::HVOperationQueue::GlobalQueue().addOperation(hv::HVInvocationOperation::create(
        owner_,
        [service, reload] {
          // A refresh names page 1, while load-more leaves it to the service to know which page
          // comes next. That is why a failed page can be asked for again.
          return reload ? service->getTopicListModelWithPage(1, false) : service->getTopicListModel();
        },
        [this, reload](std::shared_ptr<hv::HVTopicListModel> model) { finish(model, reload); }));
  }

  // The table is told that loading is over whatever the outcome, and only then is an end state
  // set. A refresh replaces the rows and a further page adds to them; a failed reply leaves them
  // alone and shows its error, and a null model shows nothing.
  void finish(const std::shared_ptr<hv::HVTopicListModel>& model, bool reload) {
    ++loadsFinished;
    table->onRefreshComplete();
    if (model && model->rs) {
      if (reload) titles.clear();
      for (const auto& row : model->topicList) {
        // The list can hold other kinds of row than topics; those are passed over and do not count
        // in titles.
        if (const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&row)) {
          titles.push_back((*topic)->title.value_or(""));
        }
      }
      table->reloadData();
      if (!model->hasNext) table->onLoadMoreCompleteWithState(Footer::Finished);
      // Must come after the line above: an empty board without a next page gets Finished first,
      // and NoData has to be the state that stays.
      if (titles.empty()) table->onLoadMoreCompleteWithState(Footer::NoData);
    } else if (model) {
      hv::HVAlertViewShowWithTitleAutoDismiss(model->errorInfo.value_or(""), 1);
    }
  }

  std::shared_ptr<hv::HVTopicListService> service_;
  std::unique_ptr<ui::View> root_;
  // Declared last and so destroyed first, while the service, the view and the fields that finish
  // uses still exist.
  hv::HVOwner owner_;
};

class HVPullTableViewTest : public ScreenSiteTest {
 protected:
  // Opens the board as a list screen does: a silent refresh at once.
  void open(BoardScreen& screen) {
    // Counts as the first refresh and the first finished load, so tests expect 2 after one more. A
    // failed assertion here leaves this helper only, not the test that called it.
    screen.table->onRefreshWithRefreshViewState(false);
    ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 1; }));
    kit::pumpEvents();
  }
  // The user lets go of the list at this offset, as the scroll view reports it.
  static void releaseAt(hv::HVPullTableView& table, double y) {
    // A negative offset is a list pulled down past its top. It has to be set before the release is
    // reported, since the release is judged by it.
    table.setContentOffset({0, y});
    table.scrollViewDidEndDragging(table, false);
  }
  // A fling up by that many points, left to come to rest.
  static void flingUp(BoardScreen& screen, double points) {
    kit::drag(screen.root(), {160, 420}, {160, 420 - points}, 10, 1.0 / 60);
    kit::advanceTime(4);
  }
  // The finger moves that many points down (up when negative) in ten frames, then rests before it lets go, so
  // the list keeps no momentum.
  static void dragAndHold(BoardScreen& screen, double fromY, double points) {
    auto& touches = ui::TouchDispatcher::shared();
    kit::pumpEvents();
    touches.begin(*screen.root(), {160, fromY});
    // The first ten frames move and the last ten repeat the end point: for 400 points, frame 1 is
    // at 40, frame 10 at 400, and frames 11 to 20 stay there.
    for (int i = 1; i <= 20; ++i) {
      kit::advanceTime(1.0 / 60);
      touches.move({160, fromY + points * std::min(i, 10) / 10});
    }
    touches.end({160, fromY + points});
    kit::pumpEvents();
  }
  std::size_t topicListRequests() { return site().requestsTo(kTopicList).size(); }

  ui::testing::AlertSink sink;
};

TEST_F(HVPullTableViewTest, ABoardOpensWithItsFirstTwentyTopicsAndTheFooterUnderThem) {
  BoardScreen screen("2");
  open(screen);
  ASSERT_EQ(screen.titles.size(), 20u);
  EXPECT_EQ(lastSentField(site(), kTopicList, "page"), "1");
  EXPECT_EQ(lastSentField(site(), kTopicList, "boardId"), "2");
  EXPECT_EQ(screen.table->pullState(), Footer::Normal);
  EXPECT_FALSE(screen.table->loadMoreView()->isHidden());
  // Twenty rows of the default height put the footer directly under the last one.
  EXPECT_EQ(screen.table->loadMoreView()->y(), 20 * hv::HVPullTableView::kDefaultRowHeight);
  EXPECT_EQ(screen.table->loadMoreView()->statusLabel()->text(), hv::HVLocalizedString("pull_more_normal"));
  EXPECT_EQ(screen.table->refreshView()->state(), Header::Normal);
  EXPECT_NE(kit::findViewWithText(screen.root(), screen.titles.front()), nullptr);
}

TEST_F(HVPullTableViewTest, ARefreshNeedsSixtyFivePointsOfPull) {
  BoardScreen screen("2");
  open(screen);
  const auto before = topicListRequests();
  // Just short of the 65 points needed, so neither the counter nor the header may change.
  releaseAt(*screen.table, -64.9);
  kit::pumpEvents();
  EXPECT_EQ(screen.refreshes, 1) << "only the opening refresh";
  EXPECT_EQ(screen.table->refreshView()->state(), Header::Normal);

  site().inject(kTopicList, {.held = true, .times = 1});  // the inset's animation pumps events: the reply must wait
  releaseAt(*screen.table, -65);
  EXPECT_EQ(screen.refreshes, 2);
  EXPECT_EQ(screen.table->refreshView()->state(), Header::Loading);
  // The inset is animated, so it reaches its full value only after this long; the same holds for
  // closing it below.
  kit::advanceTime(Header::kInsetDuration);
  EXPECT_EQ(screen.table->contentInset().top, Header::kLoadingInset);
  EXPECT_TRUE(screen.table->loadMoreView()->isHidden()) << "no load-more while refreshing";
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 2; }));
  // The short pull sent nothing, so the log has grown by the second pull's request alone.
  EXPECT_EQ(topicListRequests(), before + 1);
  EXPECT_EQ(lastSentField(site(), kTopicList, "page"), "1");
  EXPECT_EQ(screen.table->refreshView()->state(), Header::Normal);
  kit::advanceTime(Header::kInsetDuration);
  EXPECT_EQ(screen.table->contentInset().top, 0);
}

TEST_F(HVPullTableViewTest, ADragDownPastTheHeaderShowsReleaseThenRefreshes) {
  BoardScreen screen("2");
  open(screen);
  kit::drag(screen.root(), {160, 100}, {160, 400}, 10, 0.2);
  EXPECT_EQ(screen.refreshes, 2);
  // Read before the answer is waited for, while the header still shows its loading text.
  EXPECT_EQ(screen.table->refreshView()->statusLabel()->text(), hv::HVLocalizedString("pull_refresh_loading"));
  ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 2; }));
  EXPECT_EQ(screen.titles.size(), 20u);
}

TEST_F(HVPullTableViewTest, NearingTheEndLoadsTheNextPageOnceAndTheLastPageFinishes) {
  BoardScreen screen("2");
  open(screen);
  site().inject(kTopicList, {.held = true, .times = 1});  // a fling pumps events: the next page must wait
  flingUp(screen, 400);
  EXPECT_EQ(screen.loadMores, 1);
  EXPECT_EQ(screen.table->pullState(), Footer::Loading);
  flingUp(screen, 200);  // still loading: no second request
  EXPECT_EQ(screen.loadMores, 1);
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 2; }));
  EXPECT_EQ(lastSentField(site(), kTopicList, "page"), "2");
  // The 5 topics of page 2 were added to the first 20, not put in their place.
  EXPECT_EQ(screen.titles.size(), 25u) << "board 2 holds 25 topics";
  EXPECT_EQ(screen.table->pullState(), Footer::Finished);
  kit::pumpEvents();
  EXPECT_EQ(screen.table->loadMoreView()->statusLabel()->text(), hv::HVLocalizedString("pull_more_finish"));
  EXPECT_EQ(screen.table->loadMoreView()->y(), screen.table->contentSize().height);
  EXPECT_EQ(screen.table->contentInset().bottom, hv::HVPullTableView::kFinishedInset);
  flingUp(screen, 400);
  EXPECT_EQ(screen.loadMores, 1) << "a finished list asks nothing more";
}

TEST_F(HVPullTableViewTest, AnEmptyBoardShowsNoData) {
  // A board for which the site lists no topics, so the footer has no rows above it and sits at the
  // very top.
  BoardScreen screen("999");
  open(screen);
  EXPECT_TRUE(screen.titles.empty());
  EXPECT_EQ(screen.table->pullState(), Footer::NoData);
  EXPECT_EQ(screen.table->loadMoreView()->statusLabel()->text(), hv::HVLocalizedString("pull_more_nodata"));
  EXPECT_EQ(screen.table->loadMoreView()->y(), 0);
}

TEST_F(HVPullTableViewTest, AFailedNextPageToastsKeepsTheRowsAndIsAskedAgain) {
  struct Case {
    const char* failure;
    forumsite::Injection injection;
    double timeOut;  // seconds; 0 keeps the usual one
  };
  // The stalled reply outlasts any wait here (the site lets it go when it stops), so only the client's
  // time-out ends it, however slow the machine; the short time-out covers the failing page alone.
  const std::vector<Case> cases = {{"dropped connection", {.dropConnection = true}, 0},
                                   {"time-out", {.delay = std::chrono::minutes(2)}, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // A sink for each case, so that the toast count starts from zero every time.
    ui::testing::AlertSink shown;
    BoardScreen screen("2");
    open(screen);
    site().inject(kTopicList, c.injection);
    // Set only after the opening load, which keeps the usual time-out.
    if (c.timeOut > 0) hv::HVServiceSupport::setTimeOutForTesting(c.timeOut);
    flingUp(screen, 400);
    // The result is kept and asserted two lines down, because a failed assertion ends the test at
    // once and would leave the short time-out in force for later tests.
    const bool failed = pumpUntil([&] { return screen.loadsFinished == 2; }, std::chrono::seconds(60));
    hv::HVServiceSupport::setTimeOutForTesting(std::nullopt);
    ASSERT_TRUE(failed);
    ASSERT_EQ(shown.toasts().size(), 1u);
    EXPECT_EQ(shown.toasts()[0].first, hv::HVLocalizedString("request_error_normal"));
    EXPECT_EQ(shown.toasts()[0].second, 1);
    EXPECT_EQ(screen.titles.size(), 20u);
    // Back to Normal rather than Finished, which is what lets the next fling ask again.
    EXPECT_EQ(screen.table->pullState(), Footer::Normal);

    site().clearInjections();
    // With the log emptied, the page number read below can only come from the new attempt.
    site().clearRequests();
    // The list already rests near its end, so a short fling is enough. It must ask for page 2
    // again, not skip to page 3.
    flingUp(screen, 100);
    ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 3; }));
    EXPECT_EQ(lastSentField(site(), kTopicList, "page"), "2");
    EXPECT_EQ(screen.titles.size(), 25u);
  }
}

// A member grabs the list again while it springs back from a refresh, or while the refresh still loads: the
// header's turn of its arrow moved the list, which turned the arrow again, until the stack ran out.
TEST_F(HVPullTableViewTest, ASecondPullWhileTheListSpringsBackRefreshesOrSettlesOnce) {
  struct Case {
    const char* moment;
    bool whileLoading;  // the first refresh's answer waits until the second drag has ended
    double after;       // seconds from the spring back's start (or the first release) to the second drag
    double pull;        // points the finger moves down; up when negative
    int loads;          // refreshes after the opening one
  };
  constexpr double kSpringBack = Header::kInsetDuration;
  // The last number leaves out the opening refresh. "Early, pulled long" has 2, the first drag and
  // the second, so refreshes ends at 3; a push up, or a pull while the reply is still held, adds
  // none and it ends at 2.
  const std::vector<Case> cases = {
      {"early, pulled long", false, 0, 400, 2},
      {"early, pushed up", false, 0, -100, 1},
      {"mid, pulled long", false, kSpringBack / 3, 400, 2},
      {"mid, pushed up", false, kSpringBack / 3, -100, 1},
      {"late, pulled long", false, kSpringBack * 0.9, 400, 2},
      {"loading, as the header opens", true, 0.1, 400, 1},
      {"loading, the header open", true, 1, 400, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    BoardScreen screen("2");
    open(screen);
    const auto before = topicListRequests();
    if (c.whileLoading) site().inject(kTopicList, {.held = true, .times = 1});
    kit::drag(screen.root(), {160, 60}, {160, 460});
    ASSERT_EQ(screen.refreshes, 2);
    // The spring back starts when the answer arrives, so the delay before the second drag is
    // counted from there. In the held cases it runs from the first release instead.
    if (!c.whileLoading) {
      ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == 2; }));
    }
    kit::advanceTime(c.after);
    // The starting point keeps the finger inside the 480-point view: 60 down by 400 ends at 460,
    // and 300 up by 100 ends at 200.
    dragAndHold(screen, c.pull > 0 ? 60 : 300, c.pull);
    // Does nothing new in the cases that held no reply.
    site().releaseHeld();
    EXPECT_EQ(screen.refreshes, 1 + c.loads);
    // Every refresh must be answered, however many the case expects.
    ASSERT_TRUE(pumpUntil([&] { return screen.loadsFinished == screen.refreshes; }));
    // Time for the list to come fully to rest; the checks below want no inset, offset or movement
    // left over from either drag.
    kit::advanceTime(2);

    hv::HVPullTableView& table = *screen.table;
    EXPECT_EQ(topicListRequests(), before + static_cast<std::size_t>(c.loads));
    EXPECT_EQ(table.refreshView()->state(), Header::Normal);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_FALSE(table.isDragging() || table.isDecelerating() || ui::Animation::isAnimating(table));
    ASSERT_EQ(screen.titles.size(), 20u);
    const auto rows = table.indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().row, 0);
    // Right offsets alone do not prove that rows are drawn, so the first title has to be visible
    // and the table not blank.
    EXPECT_TRUE(kit::isVisible(kit::findViewWithText(screen.root(), screen.titles.front())));
    EXPECT_FALSE(kit::drawsBlank(&table));
  }
}

// Footer states 0 to 5 by themselves: texts, arrow and spinner.
TEST(LoadMoreTableFooterViewTest, EachStateShowsItsTextArrowAndSpinner) {
  kit::ensureApplication();
  struct Case {
    int state;
    const char* key;
    bool arrow;
    bool spinner;
  };
  const Case cases[] = {{0, "pull_more_release", true, false}, {1, "pull_more_normal", true, false},
                        {2, "pull_more_loading", false, true}, {3, "pull_more_finish", false, false},
                        {4, "pull_more_nodata", false, false}, {5, "pull_more_noperm", false, false}};
  for (const Case& c : cases) {
    // A new footer for each state, so nothing carries over from the state before.
    Footer footer(ui::Rect{0, 0, 320, 480}, "fr_forum_refresh", ui::Color::black());
    footer.setState(c.state);
    EXPECT_EQ(footer.statusLabel()->text(), hv::HVLocalizedString(c.key)) << c.state;
    EXPECT_EQ(!footer.arrowImage()->isHidden(), c.arrow) << c.state;
    EXPECT_EQ(footer.activityView()->isAnimating(), c.spinner) << c.state;
  }
}

TEST(LoadMoreTableFooterViewTest, ShortContentMeasuresThePullFromItsTopAndLiftsByTheGap) {
  kit::ensureApplication();
  ui::ScrollView scroll(ui::Rect{0, 0, 320, 480});
  scroll.setContentSize({320, 200});
  // The view is 480 high and the content 200, which leaves a gap of 280.
  EXPECT_EQ(Footer::visibleTableHeightDiffWithBoundsHeight(scroll), 280);
  scroll.setContentOffset({0, 65});
  // With content shorter than the view, the bottom counts as reached at offset 0, so moving 65
  // further gives -65. Measured from the content's real end, the gap would have hidden the pull.
  EXPECT_EQ(Footer::scrollViewOffsetFromBottom(scroll), -65);
  Footer footer(ui::Rect{0, 480, 320, 480});
  footer.startAnimatingWithScrollView(scroll);
  kit::advanceTime(1);
  // The gap is added to the loading inset; without it the footer would not be lifted into place
  // above the view's lower edge.
  EXPECT_EQ(scroll.contentInset().bottom, 280 + Footer::kLoadingInset);
  // The state passed in decides: Loading leaves the footer busy, and Finished below ends it.
  footer.prfRefreshScrollViewDataSourceDidFinishedLoading(scroll, Footer::Loading);
  EXPECT_TRUE(footer.isLoading()) << "an automatic load-more keeps it loading";
  footer.prfRefreshScrollViewDataSourceDidFinishedLoading(scroll, Footer::Finished);
  EXPECT_FALSE(footer.isLoading());
}

TEST(PRFRefreshTableHeaderViewTest, ReplacementTextsAndNoLastUpdatedLine) {
  kit::ensureApplication();
  Header header(ui::Rect{0, -480, 320, 480});
  // Each text is found by the state's number: index 0 for release, 1 for the resting header, 2 for
  // loading.
  header.setStatusLabelArray({"松手", "下拉", "稍候"});
  // Out of numerical order, so a header that merely stepped through the texts would fail.
  for (int state : {0, 2, 1}) {
    header.setState(state);
    EXPECT_EQ(header.statusLabel()->text(), (std::vector<std::string>{"松手", "下拉", "稍候"})[state]);
  }
  // No update time was ever given, so the line stays empty.
  EXPECT_EQ(header.lastUpdatedLabel()->text(), "");
}

}  // namespace
}  // namespace hvtest
