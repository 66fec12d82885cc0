/*
 * Runs the list of live videos and forecasts against the test site and checks its sections, cell
 * texts, error handling, countdowns and taps. The fixture builds a list, waits until the operation
 * queue is quiet, and then asks the list's own table methods for headers, row counts and cells.
 * Time is under test control: the wall clock reads a field of the fixture, the site's data is set
 * to the same moment, and both the field and the animation clock move together. Replies can be
 * replaced for one request, so a refresh shows how the list follows new content or a failure.
 */
#include "live/ZVLiveListView.h"

#include <gtest/gtest.h>

#include "SiteLive.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVClock.h"
#include "core/HVGlobal.h"
#include "core/HVOperationQueue.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "live/ZVFollowListTableViewCell.h"
#include "live/ZVHeraldViewCell.h"
#include "live/ZVPlayViewController.h"
#include "platform/testing/FakeMediaPlayer.h"
#include "platform/AnimationClock.h"
#include "platform/Screen.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "screen-support/routed/ShareGridTesting.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"

namespace {

constexpr const char* kListPath = "/zorvikApi/live/hvVideo.json";
// Used for the site's data in milliseconds and, divided by 1000, for the app's clock in seconds.
// The two have to agree, or the forecasts' remaining times would not match the texts expected
// below.
constexpr std::int64_t kNowMs = 1'800'000'000'000;

class ZVLiveListViewTest : public hvtest::RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    // The clock reads now_ at each call through the captured fixture, so a later change to the
    // field is seen at once.
    hv::HVClock::setForTesting([this] { return now_; });
    forumsite::SiteLive::setNow(site().db(), kNowMs);
  }
  // The cells go first, then the list, and the base fixture last, so that neither is destroyed
  // after the site and navigation it was built on.
  void TearDown() override {
    made_.clear();
    list_.reset();
    RoutedScreenTest::TearDown();
  }

  // Sets the screen's size before the list is built, since fonts and heights follow the width.
  // Building the list is enough to send its first request, and settle() waits for the answer. A
  // second call replaces the earlier list.
  hv::ZVLiveListView* open(double width = 375) {
    ui::Screen::main().setBoundsForTesting({0, 0, width, 667});
    list_ = std::make_unique<hv::ZVLiveListView>(ui::Rect{0, 0, width, 603});
    settle();
    return list_.get();
  }
  void refresh() {
    list_->tableView()->onRefresh();
    settle();
  }
  // Quiet: nothing queued, even after the answers that came were handed to the screen.
  void settle() {
    pumpUntil(
        [] {
          if (hv::HVOperationQueue::GlobalQueue().operationCount() != 0) return false;
          ui::testing::pumpEvents();
          return hv::HVOperationQueue::GlobalQueue().operationCount() == 0;
        },
        std::chrono::seconds(20));
  }
  // Moves the wall clock and the timers' clock together.
  void advance(double seconds) {
    // The wall clock moves before the timers fire, so a countdown tick set off by the next line
    // already reads the new time.
    now_ += seconds;
    ui::AnimationClock::shared().advance(seconds);
    ui::testing::pumpEvents();
  }
  std::string headerText(int section) {
    auto* header = list_->tableView()->viewForHeaderInSection(*list_->tableView(), section);
    auto* label = ui::testing::findView<ui::Label>(header);
    const std::string text = label ? label->text() : "<none>";
    // The table method hands the header over to its caller, which has to delete it. The text is
    // copied out before that.
    delete header;
    return text;
  }
  int sections() { return list_->numberOfSectionsInTableView(*list_->tableView()); }
  int rows(int section) { return list_->numberOfRowsInSection(*list_->tableView(), section); }
  // A row's cell as the table would get it; kept until the test ends.
  template <class Cell>
  Cell* cellAt(int section, int row) {
    // made_ takes ownership of the cell, so the returned pointer stays good until made_ is
    // cleared. A cell of another type gives null from the cast.
    made_.emplace_back(list_->cellForRowAtIndexPath(*list_->tableView(), {section, row}));
    return dynamic_cast<Cell*>(made_.back().get());
  }
  // The view may not exist yet, and may exist without being shown, so only its place in the table
  // counts as shown.
  bool emptyStateShown() { return list_->infoView() && list_->infoView()->superview() == list_->tableView(); }

  double now_ = kNowMs / 1000.0;
  ui::testing::AlertSink sink_;
  std::unique_ptr<hv::ZVLiveListView> list_;
  std::vector<std::unique_ptr<ui::TableViewCell>> made_;
};

TEST_F(ZVLiveListViewTest, VideosThenForecastsWithTheirCountsAndHeaders) {
  open();
  const auto sent = site().requestsTo(kListPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(hvtest::sentField(sent[0], "limit"), "20");
  ASSERT_EQ(sections(), 2);
  EXPECT_EQ(headerText(0), hv::HVLocalizedString("ZV_livelist_tab_live"));
  EXPECT_EQ(headerText(1), hv::HVLocalizedString("ZV_livelist_tab_Notice"));
  ASSERT_EQ(rows(0), 3);
  EXPECT_EQ(rows(1), 4);
  struct Expected {
    const char* viewers;
    const char* likes;
  };
  // The viewer text stops at 999 and turns to "999+" above it, while likes go on in units of ten
  // thousand marked "w".
  const Expected expected[] = {{"999", "5200"}, {"999+", "1.5w"}, {"999+", "12w"}};
  for (int row = 0; row < 3; ++row) {
    auto* cell = cellAt<hv::ZVFollowListTableViewCell>(0, row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->hitsLab()->text(), expected[row].viewers) << row;
    EXPECT_EQ(cell->supportLab()->text(), expected[row].likes) << row;
    // The height grows with the width at a ratio of one half, plus a fixed 4: 187.5 + 4 = 191.5 at
    // a width of 375.
    EXPECT_DOUBLE_EQ(cell->height(), 375.0 * 320 / 640 + 4);
  }
  // In this row the name is centred on the icon, with no second line below to push it up.
  auto* noPlace = cellAt<hv::ZVFollowListTableViewCell>(0, 2);
  EXPECT_DOUBLE_EQ(noPlace->userNameLab()->frame().midY(), noPlace->iconBtn()->frame().midY());
  EXPECT_FALSE(emptyStateShown());
}

TEST_F(ZVLiveListViewTest, CountsAcrossTheirThresholds) {
  struct Case {
    std::int64_t likes;
    const char* text;
  };
  // Below 10000 the number is shown as it is; from there to 109999 it has one rounded decimal, so
  // 10.9999 becomes "11.0w"; from 110000 the decimal goes and the rest is cut off, so 12.3456
  // becomes "12w".
  for (const auto& c : std::initializer_list<Case>{{9999, "9999"}, {10000, "1.0w"}, {15000, "1.5w"},
                                                  {109999, "11.0w"}, {110000, "11w"}, {123456, "12w"}}) {
    EXPECT_EQ(hv::ZVFollowListTableViewCell::praiseCountText(c.likes), c.text) << c.likes;
  }
  EXPECT_EQ(hv::ZVFollowListTableViewCell::viewerCountText(999), "999");
  EXPECT_NE(hv::ZVFollowListTableViewCell::viewerCountText(1000), "1000");
}

TEST_F(ZVLiveListViewTest, FontsFollowTheScreenWidth) {
  // The two widths lie on either side of the 375 used elsewhere, and the header and the cell's
  // name have to agree on the size at each.
  for (const auto& [width, size] : {std::pair{320.0, 14.0}, std::pair{414.0, 16.0}}) {
    open(width);
    auto* header = list_->tableView()->viewForHeaderInSection(*list_->tableView(), 0);
    EXPECT_DOUBLE_EQ(ui::testing::findView<ui::Label>(header)->font().pointSize(), size) << width;
    delete header;
    auto* cell = cellAt<hv::ZVFollowListTableViewCell>(0, 0);
    EXPECT_DOUBLE_EQ(cell->userNameLab()->font().pointSize(), size) << width;
  }
}

TEST_F(ZVLiveListViewTest, SectionRuleAndEmptyStateFollowEachReply) {
  open();
  struct Case {
    const char* name;
    const char* reply;
    int sections;
    std::string firstHeader;
    bool empty;
  };
  const auto live = hv::HVLocalizedString("ZV_livelist_tab_live");
  const auto notice = hv::HVLocalizedString("ZV_livelist_tab_Notice");
  // A part with no entries, or left out of the reply, gets no section. With forecasts alone they
  // move up to section 0, so a section's index does not tell its kind. The last case goes back to
  // nothing, to show that the rows of the reply before it are dropped and the empty state returns.
  const Case cases[] = {
      {"neither", R"({"rs":1,"result":{"video":[],"forecast":[]}})", 0, "", true},
      {"videos only", R"({"rs":1,"result":{"video":[{"videoId":"1","title":"<b>x</b>"}]}})", 1, live, false},
      {"forecasts only", R"({"rs":1,"result":{"forecast":[{"forecastId":"9","micDate":null}]}})", 1, notice, false},
      {"empty again", R"({"rs":1,"result":{}})", 0, "", true},
  };
  for (const auto& c : cases) {
    // The reply serves one request only, so each case has to be injected just before its own
    // refresh.
    site().inject(kListPath, {.body = c.reply, .times = 1});
    refresh();
    EXPECT_EQ(sections(), c.sections) << c.name;
    if (c.sections > 0) {
      EXPECT_EQ(headerText(0), c.firstHeader) << c.name;
    }
    EXPECT_EQ(emptyStateShown(), c.empty) << c.name;
  }
}

TEST_F(ZVLiveListViewTest, AFailedLoadToastsItsShownTextAndKeepsTheRows) {
  open();
  ASSERT_EQ(rows(0), 3);
  struct Case {
    forumsite::Injection injection;
    std::string toast;
  };
  // An empty toast means that none may appear. The site's own error text is shown as sent, but the
  // expired-login code 02000101 stays silent even though it carries a text, and so does a body
  // that is not JSON. A dropped connection has no text from the site, so the app's own is
  // expected.
  const Case cases[] = {
      {{.body = R"({"rs":0,"errorDesc":"服务器维护中","type":1})", .times = 1}, "服务器维护中"},
      {{.body = R"({"rs":0,"errorCode":"02000101","errorDesc":"过期","type":1})", .times = 1}, ""},
      {{.body = "<html>", .times = 1}, ""},
      {{.dropConnection = true, .times = 1}, hv::HVLocalizedString("ZV_alert_network_fail")},
  };
  for (const auto& c : cases) {
    // The sink keeps the toasts of earlier cases, so each case compares with the number from
    // before its refresh.
    const auto toasts = sink_.toasts().size();
    site().inject(kListPath, c.injection);
    refresh();
    if (c.toast.empty()) {
      EXPECT_EQ(sink_.toasts().size(), toasts) << c.injection.body.value_or("drop");
    } else {
      ASSERT_EQ(sink_.toasts().size(), toasts + 1);
      EXPECT_EQ(sink_.toasts().back().first, c.toast);
      EXPECT_DOUBLE_EQ(sink_.toasts().back().second, 1);
    }
    EXPECT_EQ(rows(0), 3);
    EXPECT_FALSE(emptyStateShown());
  }
}

TEST_F(ZVLiveListViewTest, ForecastsCountDownOnTheClockAndStopAtTheStart) {
  open();
  auto* dayAway = cellAt<hv::ZVHeraldViewCell>(1, 0);
  auto* twoHours = cellAt<hv::ZVHeraldViewCell>(1, 1);
  auto* fortySeconds = cellAt<hv::ZVHeraldViewCell>(1, 2);
  auto* past = cellAt<hv::ZVHeraldViewCell>(1, 3);
  const auto words = [](const char* key) { return hv::HVLocalizedString(key); };
  // A forecast a day away shows a fixed text without a number. Nearer ones show hours with
  // minutes, minutes with seconds, or seconds alone; one whose time has passed shows a fixed text
  // and runs no timer.
  EXPECT_EQ(dayAway->timeLabel()->text(), words("ZVGlobal_intervalSinceNow_t"));
  EXPECT_EQ(twoHours->timeLabel()->text(),
            "2" + words("ZVGlobal_intervalSinceNow_xs") + "5" + words("ZVGlobal_intervalSinceNow_fz"));
  EXPECT_EQ(fortySeconds->timeLabel()->text(), "40" + words("ZVGlobal_intervalSinceNow_ss"));
  EXPECT_EQ(past->timeLabel()->text(), words("ZVGlobal_intervalSinceNow"));
  EXPECT_FALSE(past->isCounting());
  // 330 seconds are 5 whole minutes with 30 seconds left over.
  EXPECT_EQ(hv::ZVHeraldViewCell::countdownText(330), "5" + words("ZVGlobal_intervalSinceNow_fz") + "30" +
                                                          words("ZVGlobal_intervalSinceNow_ss"));

  advance(1);
  EXPECT_EQ(fortySeconds->timeLabel()->text(), "39" + words("ZVGlobal_intervalSinceNow_ss"));
  // Together with the second before, 41 seconds have gone, so the 40-second forecast is past its
  // start and its timer stops. The one two hours away has to go on counting.
  advance(40);
  EXPECT_EQ(fortySeconds->timeLabel()->text(), words("ZVGlobal_intervalSinceNow"));
  EXPECT_FALSE(fortySeconds->isCounting());
  EXPECT_TRUE(twoHours->isCounting());
}

TEST_F(ZVLiveListViewTest, TheViewersOwnForecastShowsPlayOnceItsTimeHasCome) {
  // The login and its binding come before the list is opened, so that the first reply is already
  // the member's: it holds a fifth forecast, the member's own, after the four that the other tests
  // see.
  hvtest::logInDemoMember(site(), 2);
  hv::ZVLoginBindService::login();
  open();
  ASSERT_EQ(rows(1), 5);
  auto* own = cellAt<hv::ZVHeraldViewCell>(1, 4);
  EXPECT_TRUE(own->myLabelsView()->isHidden());
  EXPECT_FALSE(own->timeLabel()->text().empty());
  // Three hours carry the clock past the start of this forecast. The cell then swaps its two
  // groups of labels without a reload.
  advance(3 * 3600);
  EXPECT_FALSE(own->myLabelsView()->isHidden());
  EXPECT_TRUE(own->hisLabelsView()->isHidden());
  ui::testing::tap(own->playBtn());
  EXPECT_EQ(nav_->viewControllers().size(), 1u) << "the play button opens nothing";
}

TEST_F(ZVLiveListViewTest, AReusedOrReleasedForecastCellStopsItsTimer) {
  open();
  auto* cell = cellAt<hv::ZVHeraldViewCell>(1, 2);
  ASSERT_TRUE(cell->isCounting());
  cell->prepareForReuse();
  EXPECT_FALSE(cell->isCounting());
  // Index 1 is the forecast two hours away, so filling the cell again has to start a new
  // countdown.
  cell->resetItemWithModel(list_->videoListModel()->previewList->at(1));
  EXPECT_TRUE(cell->isCounting());
  // Frees the cell while its timer is running, which is the case the next line checks.
  made_.clear();
  advance(2);  // a released cell's timer must not tick into freed memory
}

TEST_F(ZVLiveListViewTest, ATapOnAVideoOpensItsWatchScreenBehindTheLoginGate) {
  // Puts a recording screen in place of the watch screen, so the test can read the route's
  // arguments without starting a player.
  recordRoute<hv::route::LiveVideo>("ZVPlayViewController");
  open();
  // Section 1 holds forecasts, whose tap must not lead to the watch screen; section 0 holds
  // videos. Nobody is logged in yet, so the video's tap has to bring up another screen instead.
  list_->tableView()->didSelectRowAtIndexPath(*list_->tableView(), {1, 0});
  list_->tableView()->didSelectRowAtIndexPath(*list_->tableView(), {0, 0});
  ASSERT_TRUE(pumpUntil([&] { return nav_->viewControllers().size() > 1; }));
  EXPECT_EQ(topRoute<hv::route::LiveVideo>(), nullptr);
  EXPECT_NE(dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController()), nullptr);
  nav_->popToRootViewControllerAnimated(false);

  hvtest::logInDemoMember(site(), 2);
  list_->tableView()->didSelectRowAtIndexPath(*list_->tableView(), {0, 1});
  ASSERT_TRUE(pumpUntil([&] { return topRoute<hv::route::LiveVideo>() != nullptr; }));
  EXPECT_EQ(topRoute<hv::route::LiveVideo>()->videoId, "1002");
}

TEST_F(ZVLiveListViewTest, ATapHandsTheWatchScreenTheWholeVideoWithItsCover) {
  ui::testing::FakeMediaPlayers players;
  // The factory gets only the route's arguments and fills in nothing but the id. A cover found on
  // the screen afterwards must therefore have been handed over by the list, not by the route.
  hv::HVScreenRegistry::shared().registerController<hv::route::LiveVideo>(
      "ZVPlayViewController", [](const hv::route::LiveVideo& args) {
        hv::ZVLiveVideoModel video;
        video.videoId = args.videoId;
        return std::make_shared<hv::ZVPlayViewController>(video);
      });
  hvtest::logInDemoMember(site(), 2);
  open();
  list_->tableView()->didSelectRowAtIndexPath(*list_->tableView(), {0, 1});
  hv::ZVPlayViewController* screen = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    screen = dynamic_cast<hv::ZVPlayViewController*>(nav_->topViewController());
    return screen != nullptr;
  }));
  const auto& listed = list_->videoListModel()->followList.at(1);
  EXPECT_EQ(screen->videoModel().videoId, "1002");
  EXPECT_FALSE(listed.icon.empty());
  EXPECT_EQ(screen->videoModel().icon, listed.icon);
  EXPECT_NE(screen->coverView(), nullptr);
  pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
  // The fake players are local to this test while the navigation belongs to the fixture, so the
  // queue is drained and the screen popped while the players still exist.
  nav_->popToRootViewControllerAnimated(false);
}

TEST_F(ZVLiveListViewTest, AForecastShareCarriesTheSiteKeyToItsTarget) {
  hvtest::installSocialApps(true);
  open();
  cellAt<hv::ZVHeraldViewCell>(1, 1)->share();
  ASSERT_TRUE(hvtest::tapShareTile(hv::kShareWeibo));
  // A reference to the live list of messages, so the wait below sees the new one arrive.
  const auto& sent = hv::HVSocialLibraries::shared().sentMessages();
  ASSERT_TRUE(pumpUntil([&] { return sent.size() == 1; }));
  // The shared text has to carry the link with the forecast's own id, 502, and the site's key, and
  // further down the forecast's title.
  EXPECT_NE(sent.front().text.find("/live/forecast/502?forumKey=Hq7bDemoSite2"), std::string::npos)
      << sent.front().text;
  EXPECT_NE(sent.front().text.find("下午茶时间"), std::string::npos);
}

}  // namespace
