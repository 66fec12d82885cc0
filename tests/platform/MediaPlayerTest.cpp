/*
 * Plays a live stream from a local test server through the media player and records what the
 * player reports. The fixture's callbacks gather states, times and the latest frame, and note
 * whether a state or time report came off the main thread. The tests pump the main loop until
 * enough has been gathered or a time limit passes, then check the records.
 */
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>

#include "LiveProcess.h"
#include "LiveStream.h"
#include "core/MainThread.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

using PlayerState = ui::MediaPlayer::State;

class MediaPlayerTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    stream_ = std::make_unique<forumsite::LiveStream>(folder_.path());
    player_ = ui::MediaPlayer::create();
    player_->stateChanged = [this](PlayerState state) {
      states_.push_back(state);
      // Once set, the flag stays set, so a single report from another thread fails the test
      // however many good ones follow.
      offMain_ = offMain_ || !hv::MainThread::instance().isMainThread();
    };
    player_->timeChanged = [this](double seconds) {
      times_.push_back(seconds);
      offMain_ = offMain_ || !hv::MainThread::instance().isMainThread();
    };
    player_->frameDrawn = [this](const ui::Image& frame) { frame_ = frame; };
  }
  void TearDown() override {
    // The player goes first, while the stream it plays and the records its callbacks write to
    // still exist.
    player_.reset();
    stream_.reset();
    PlatformTest::TearDown();
  }
  bool saw(PlayerState state) const { return std::find(states_.begin(), states_.end(), state) != states_.end(); }

  hvtest::TempDir folder_;
  std::unique_ptr<forumsite::LiveStream> stream_;
  std::unique_ptr<ui::MediaPlayer> player_;
  std::vector<PlayerState> states_;
  std::vector<double> times_;
  ui::Image frame_;
  bool offMain_ = false;
};

TEST_F(MediaPlayerTest, ALiveStreamPlaysItsPictureAndTimeOnTheMainLoopAndAStopEndsAllReports) {
  stream_->startPublishing("cam1");
  player_->setMedia(stream_->base() + "/cam1", {":avio-options={rtmp_live=live}"});
  player_->play();
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return times_.size() >= 3 && !frame_.isNull(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(saw(PlayerState::Playing));
  EXPECT_TRUE(player_->isPlaying());
  EXPECT_FALSE(offMain_);
  EXPECT_EQ(frame_.pixelSize().width, 320);
  EXPECT_EQ(frame_.pixelSize().height, 240);
  // The test picture's bars: the left edge and the middle differ.
  EXPECT_NE(frame_.pixels().pixel(4, 60), frame_.pixels().pixel(160, 60));
  // Comparing the last report with the first shows that the time moves forward and isn't just
  // repeated.
  EXPECT_GT(times_.back(), times_.front());

  player_->stop();
  const auto states = states_.size();
  const auto times = times_.size();
  // The wait is expected to run out: for half a second after the stop, neither record may grow.
  EXPECT_FALSE(ui::testing::pumpUntil([&] { return states_.size() != states || times_.size() != times; },
                                      std::chrono::milliseconds(500)))
      << "a stop asked for is no event of the stream";
  EXPECT_FALSE(player_->isPlaying());
}

TEST_F(MediaPlayerTest, AnAddressNobodyAnswersEndsInAStopOrAnError) {
  player_->setMedia("rtmp://127.0.0.1:" + std::to_string(forumsite::liveprocess::freePort()) + "/live/cam1", {});
  player_->play();
  // Either outcome is accepted, but one of them must be reported, so that a failed connection
  // doesn't leave the caller waiting.
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return saw(PlayerState::Error) || saw(PlayerState::Stopped); },
                                     std::chrono::seconds(20)));
  EXPECT_TRUE(times_.empty());
  EXPECT_TRUE(frame_.isNull());
}

}  // namespace
