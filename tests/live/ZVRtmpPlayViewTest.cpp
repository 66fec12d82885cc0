/*
 * Drives a live stream view mostly through a fake player and a test clock, and compares the play
 * states that the view reports to its block. The fixture gathers those states in one list, and
 * each test feeds in player times, player states, chat commands or application states before
 * reading it. Time-outs are stepped by hand, so the waits between openings cost no real time. The
 * last test runs the same view against a real publisher, where real waiting and the test clock
 * have to be combined.
 */
#include "live/ZVRtmpPlayView.h"

#include <gtest/gtest.h>

#include "LiveStream.h"
#include "platform/Application.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/FakeMediaPlayer.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

using State = ui::MediaPlayer::State;
using hv::ZVRtmpPlayView;

constexpr const char* kStream = "rtmp://127.0.0.1:1935/live/cam1001";

class ZVRtmpPlayViewTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    freshView();
  }
  // Gives a case its own view, so that a stall or a kept command from an earlier case can't reach
  // the next one. The list is cleared last, so it starts empty whatever the old view put there.
  void freshView() {
    view_ = std::make_unique<ZVRtmpPlayView>(ui::Rect{0, 0, 375, 667});
    view_->setPlayStateBlock([this](unsigned state) { states_.push_back(state); });
    states_.clear();
  }
  void TearDown() override {
    // The view's block writes to states_, which is declared after view_ and so would be destroyed
    // first; resetting the view here ends it while the list still exists.
    view_.reset();
    // The application object is shared, so a state set by one test would otherwise be met by the
    // next.
    ui::Application::shared().setApplicationState(ui::Application::State::Active);
    PlatformTest::TearDown();
  }
  // One watchdog check: two seconds on the test clock.
  void check() { ui::testing::advanceTime(ZVRtmpPlayView::kCheckInterval); }
  // The reference stays good through later openings, since the view reuses its one player: the
  // count is still 1 after a second doPlayRtmp.
  ui::testing::FakeMediaPlayer& played() {
    view_->doPlayRtmp(kStream);
    return *players_.last();
  }

  ui::testing::FakeMediaPlayers players_;
  ui::testing::AlertSink sink_;
  std::unique_ptr<ZVRtmpPlayView> view_;
  std::vector<unsigned> states_;
};

TEST_F(ZVRtmpPlayViewTest, TheWatchdogTurnsProgressStallsAndTheAnchorsCommandsIntoPlayStates) {
  // t: the player's time moves; c: a check; I, C, F: the chat room's INTERRUPT, CLOSE, FORCECLOSE.
  struct Case {
    const char* steps;
    std::vector<unsigned> states;
    bool toast = false;
  };
  const Case cases[] = {
      {"tctc", {}},
      {"tcc", {4, 3}},
      {"tcctc", {4, 3, 4}},
      {"tIc", {}},
      {"tIcc", {4, 7}},
      {"tIcctcc", {4, 7, 4, 4, 3}},  // an interruption shows once
      {"tC", {}, true},
      {"tCcc", {4, 8}, true},
      {"tccC", {4, 3, 8}},
      {"Ccc", {}},  // before any progress only kept
      {"tF", {8}},
      {"tFcc", {8, 4, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    freshView();
    auto& player = played();
    // The sink lives through all the cases, so each one compares against the count it started
    // with.
    const auto toasts = sink_.toasts().size();
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 't': player.sendTime(1); break;
        case 'c': check(); break;
        case 'I': view_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandInterrupt); break;
        case 'C': view_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandClose); break;
        case 'F': view_->chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandForceClose); break;
      }
    }
    // Events still queued are delivered before the states are compared.
    ui::testing::pumpEvents();
    EXPECT_EQ(states_, c.states);
    ASSERT_EQ(sink_.toasts().size(), toasts + (c.toast ? 1 : 0));
    if (c.toast) {
      EXPECT_EQ(sink_.toasts().back(), std::make_pair(std::string("直播已结束"), 2.0));
    }
    // A forced close has to pause the player too, not only report 8.
    if (std::string(c.steps).find('F') != std::string::npos) {
      EXPECT_EQ(player.state(), State::Paused);
    }
  }
}

TEST_F(ZVRtmpPlayViewTest, OnlyStreamAddressesOpenAndTheLiveFlagTravelsAsAnOption) {
  // This loop has to run before any good address is opened, because it shows that a refused
  // address doesn't even create a player.
  for (const char* refused : {"", "file:///etc/passwd", "http://127.0.0.1/live.flv", "rtmp://", "rtmp://h/live/a b"}) {
    view_->doPlayRtmp(refused);
    EXPECT_EQ(players_.count(), 0u) << refused;
  }
  auto& player = played();
  EXPECT_EQ(player.address, kStream);
  EXPECT_EQ(player.options, std::vector<std::string>{":avio-options={rtmp_live=live}"});
  EXPECT_EQ(player.plays, 1);
  player.sendState(State::Playing);
  ui::testing::pumpEvents();
  EXPECT_EQ(states_, std::vector<unsigned>{1});
  view_->doPlayRtmp(kStream);  // the same address again: closed and opened anew
  EXPECT_EQ(players_.count(), 1u);
  EXPECT_EQ(player.plays, 2);
  EXPECT_GE(player.stops, 1);
  view_->doPlayRtmp("rtmps://127.0.0.1/live/cam2");
  EXPECT_EQ(player.address, "rtmps://127.0.0.1/live/cam2");
}

TEST_F(ZVRtmpPlayViewTest, AStreamThatEndsOrFailsOpensAgainAfterWaitsThatDoubleUntilItPlays) {
  auto& player = played();
  // The wait doubles from 1 to 16 and then stops at 30 instead of 32. Each round checks that
  // nothing opens 0.05 seconds early and that one opening follows on time.
  for (const double wait : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
    // The play count grows by one a round, so endings and failures alternate and both have to
    // lengthen the same wait.
    player.sendState(player.plays % 2 ? State::Stopped : State::Error);
    const int plays = player.plays;
    ui::testing::advanceTime(wait - 0.05);
    EXPECT_EQ(player.plays, plays) << wait;
    ui::testing::advanceTime(0.05);
    EXPECT_EQ(player.plays, plays + 1) << wait;
  }
  player.sendState(State::Playing);
  EXPECT_EQ(view_->reopenDelay(), ZVRtmpPlayView::kFirstReopenSeconds);
  view_->stop();
  player.sendState(State::Error);
  const int plays = player.plays;
  // Sixty seconds is twice the longest wait, so a reopening still pending would have shown.
  ui::testing::advanceTime(60);
  EXPECT_EQ(player.plays, plays) << "a view done for good opens nothing";
  player.sendTime(1);
  // Ten seconds hold five checks without progress; a running watchdog would have moved the state
  // away from 1.
  ui::testing::advanceTime(10);
  EXPECT_EQ(view_->playingState(), 1) << "nor does it check";
}

TEST_F(ZVRtmpPlayViewTest, LeavingTheForegroundStopsTheStreamAndComingBackOpensItAgain) {
  auto& player = played();
  player.sendState(State::Playing);
  auto& app = ui::Application::shared();
  app.setApplicationState(ui::Application::State::Inactive);
  EXPECT_FALSE(player.isPlaying());
  // Counted after the stop, so that Background followed by Active has to give exactly one opening.
  const int plays = player.plays;
  app.setApplicationState(ui::Application::State::Background);
  app.setApplicationState(ui::Application::State::Active);
  EXPECT_EQ(player.plays, plays + 1);
  EXPECT_TRUE(player.isPlaying());
}

// The real ingest and player: the test picture shows, and a publisher that stops after the anchor's
// interruption was announced becomes the interruption's stall.
class ZVRtmpPlayViewStreamTest : public hvtest::PlatformTest {};

TEST_F(ZVRtmpPlayViewStreamTest, TheIngestsPictureShowsAndAStalledPublisherAfterAnInterruptionShowsIt) {
  hvtest::TempDir folder;
  forumsite::LiveStream stream(folder.path());
  stream.startPublishing("cam1001");
  ZVRtmpPlayView view(ui::Rect{0, 0, 375, 667});
  std::vector<unsigned> states;
  view.setPlayStateBlock([&](unsigned state) { states.push_back(state); });
  view.doPlayRtmp(stream.base() + "/cam1001");
  // Both conditions are needed, as the state and the first picture may arrive in either order.
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return !states.empty() && !view.image().isNull(); }, std::chrono::seconds(20)));
  EXPECT_EQ(states, std::vector<unsigned>{1});
  EXPECT_EQ(view.image().pixelSize().width, 320);
  EXPECT_FALSE(ui::testing::drawsBlank(&view));

  // The command goes before the publisher stops; a stall without it would end in 3, not 7.
  view.chatRoomReceivePlayStateChange(ZVRtmpPlayView::kCommandInterrupt);
  stream.stopPublishing("cam1001");
  // Checks until the progress stops; each lets the player's last events arrive first.
  for (int at = 0; at < 20 && states.size() < 3; ++at) {
    ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ui::testing::advanceTime(ZVRtmpPlayView::kCheckInterval);
  }
  EXPECT_EQ(states, (std::vector<unsigned>{1, 4, 7}));
  // The block refers to states, which is destroyed before view, so the stream is stopped while
  // both exist.
  view.stop();
}

}  // namespace
