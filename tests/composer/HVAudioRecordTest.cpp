// Recording through the audio service from a WAV source: the states in order, the limit, the MP3 it makes,
// and the errors of a broken source, an unwritable folder and a stop without a recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "composer/HVAudioHelper.h"
#include "composer/HVMp3Converter.h"
#include "core/HVClock.h"
#include "core/HVPaths.h"
#include "platform/AnimationClock.h"
#include "platform/AudioRecorder.h"
#include "platform/testing/TestWav.h"
#include "platform/testing/Testing.h"
#include "screen-support/TestAudio.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using hv::HVAudioHelper;

// Runs the shared audio helper from a WAV file through recording, stopping and conversion, and
// checks the states it reports to its observer. The observer adds one entry to states_ and one to
// ticks_ per report, so an index into one also fits the other. A test picks a source, starts,
// moves the test clock on, stops, and then pumps events until the conversion ends in 9 or 11. Both
// vectors go on growing until a test clears them.
class HVAudioRecordTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    hv::HVPaths::setRootForTesting(temp_.path() / "app");
    HVAudioHelper::sharedInstance().addObserver(this, [this](const hv::HVAudioStateModel& model) {
      states_.push_back(model.state);
      ticks_.push_back({model.currentRecordedSeconds, model.decibels});
    });
  }
  void TearDown() override {
    // The helper is a shared instance whose observer captures `this`, so it is reset while the
    // fixture's members still exist.
    HVAudioHelper::resetForTesting();
    ui::AudioRecorder::setSourceFileForTesting({});
    hv::HVPaths::setRootForTesting(std::nullopt);
    PlatformTest::TearDown();
  }
  // Writes the same source.wav on each call, so a later call replaces the earlier source. The
  // source has to outlast the time a test records, or the input ends first.
  void useSource(double seconds, double amplitude = 0.5) {
    const auto wav = temp_.path() / "source.wav";
    ui::testing::writeTestWav(wav, seconds, amplitude);
    ui::AudioRecorder::setSourceFileForTesting(wav.string());
  }
  // True means that the conversion ended, not that it worked: 9 comes with an MP3, 11 with an
  // error. It looks at the last state alone, so a 9 left from an earlier recording would end the
  // wait at once; clear states_ before recording again.
  bool converted() {
    return ui::testing::pumpUntil(
        [&] { return !states_.empty() && (states_.back() == 9 || states_.back() == 11); }, std::chrono::seconds(10));
  }
  int count(int state) const { return static_cast<int>(std::count(states_.begin(), states_.end(), state)); }

  hvtest::TempDir temp_;
  std::vector<int> states_;
  std::vector<std::pair<int, int>> ticks_;  // seconds, decibels at each report
};

TEST_F(HVAudioRecordTest, ARecordingReportsInOrderAndItsMp3LastsAsLong) {
  useSource(10);
  auto& audio = HVAudioHelper::sharedInstance();
  audio.startRecord();
  EXPECT_TRUE(audio.isRecording());
  audio.startRecord();  // already recording: nothing
  ui::testing::advanceTime(3.0);
  audio.stopRecording();
  ASSERT_TRUE(converted());
  ASSERT_GE(states_.size(), 5u);
  EXPECT_EQ(states_[0], 6);
  EXPECT_EQ(states_[1], 7);
  EXPECT_EQ(states_[2], 10);
  EXPECT_EQ(states_[states_.size() - 2], 8);
  EXPECT_EQ(states_.back(), 9);
  EXPECT_EQ(count(6), 1);
  // Fourteen ticks in 3 s leave room for a gap of about 0.21 s between them.
  EXPECT_GE(count(10), 14);
  // The last two states are 8 and 9, so the third from the end is the last tick before the stop,
  // and it reads the full 3 s.
  EXPECT_EQ(ticks_[states_.size() - 3].first, 3);

  const auto mp3 = audio.audioStateModel().recordedFilePath;
  ASSERT_TRUE(mp3);
  EXPECT_EQ(fs::path(*mp3).parent_path(), fs::path(HVAudioHelper::mp3FileDirectory()));
  EXPECT_FALSE(fs::exists(HVAudioHelper::recordedFilePath())) << "the recording goes once converted";
  const double seconds = hvtest::decodedSeconds(*mp3);
  EXPECT_GE(seconds, 2.95);
  EXPECT_LT(seconds, 3.3) << "no more than the encoder's padding";

  // A second recording in the same second keeps the first file.
  states_.clear();
  audio.startRecord();
  ui::testing::advanceTime(1.0);
  audio.stopRecording();
  ASSERT_TRUE(converted());
  EXPECT_NE(audio.audioStateModel().recordedFilePath, mp3);
  EXPECT_TRUE(fs::exists(*mp3));
}

TEST_F(HVAudioRecordTest, TheLimitStopsOnceAndALaterReleaseConvertsNothing) {
  useSource(70, 1.0);
  auto& audio = HVAudioHelper::sharedInstance();
  audio.startRecord();
  // 310 steps of 0.2 s make 62 s: past the 60 s limit but short of the 70 s source, so it is the
  // limit that ends the recording. The count also ends the loop if the limit fails to.
  for (int i = 0; i < 310 && audio.isRecording(); ++i) ui::testing::advanceTime(0.2);
  EXPECT_FALSE(audio.isRecording());
  ASSERT_TRUE(converted());
  const auto stopTick = std::find(states_.rbegin(), states_.rend(), 10);
  ASSERT_NE(stopTick, states_.rend());
  // Turns the reverse iterator into a forward index for ticks_. With states 6, 7, 10, 10, 8, 9 the
  // last 10 is four elements from rend(), and 4 - 1 gives index 3.
  const auto at = static_cast<std::size_t>(std::distance(stopTick, states_.rend()) - 1);
  EXPECT_EQ(ticks_[at], (std::pair{60, 10})) << "the stopping tick reads 60 s at full scale";
  audio.stopRecording();  // the member's release after the limit
  ui::testing::pumpEvents();
  EXPECT_EQ(count(8), 1);
  EXPECT_EQ(count(9), 1);
}

TEST_F(HVAudioRecordTest, TheLimitHoldsOnTheTimeSinceTheStartWhateverTheInputDelivered) {
  // A main thread busy for 20 s: the input dropped what it heard meanwhile, and the wall clock went on.
  double busy = 0;
  // The wall clock follows the animation clock plus `busy`, so raising `busy` lets wall time jump
  // without the input delivering anything more.
  hv::HVClock::setForTesting([&busy] { return 1.7e9 + ui::AnimationClock::shared().now() + busy; });
  useSource(80, 1.0);
  auto& audio = HVAudioHelper::sharedInstance();
  audio.startRecord();
  ui::testing::advanceTime(40.05);
  ASSERT_TRUE(audio.isRecording());
  EXPECT_EQ(ticks_.back().first, 40);
  busy = 20;
  // The wall clock now stands 40.05 + 20 + 0.2 = 60.25 s after the start, while the animation
  // clock has moved 40.25 s. A limit counted on the input would still be recording here.
  ui::testing::advanceTime(0.2);
  EXPECT_FALSE(audio.isRecording()) << "60 s have passed since the start";
  EXPECT_EQ(ticks_.back().first, 60) << "the limit, not the seconds into a new minute";
  ASSERT_TRUE(converted());
  hv::HVClock::setForTesting(nullptr);
}

TEST_F(HVAudioRecordTest, SilenceReadsTheLowestLevelAndFullScaleTheHighest) {
  for (double amplitude : {0.0, 1.0}) {
    SCOPED_TRACE(amplitude);
    // Without this the second pass would find the first one's 9 and take its own conversion as
    // done.
    states_.clear();
    ticks_.clear();
    useSource(2, amplitude);
    auto& audio = HVAudioHelper::sharedInstance();
    audio.startRecord();
    ui::testing::advanceTime(0.4);
    ASSERT_EQ(states_.back(), 10);
    EXPECT_EQ(ticks_.back().second, amplitude == 0 ? -16 : 10);
    audio.stopRecording();
    ASSERT_TRUE(converted());
  }
}

TEST_F(HVAudioRecordTest, FailuresReportElevenAndLeaveNoFile) {
  auto& audio = HVAudioHelper::sharedInstance();
  // A stop without a recording converts nothing.
  audio.stopRecording();
  ui::testing::pumpEvents();
  EXPECT_TRUE(states_.empty());

  // A broken source: no recording at all.
  const auto broken = temp_.path() / "broken.wav";
  std::ofstream(broken) << "RIFF-bad-WAVEdata";
  ui::AudioRecorder::setSourceFileForTesting(broken.string());
  audio.startRecord();
  // Both states are there as soon as startRecord returns, with no events pumped, and no 7 comes
  // between them because recording never began.
  EXPECT_EQ(states_, (std::vector<int>{6, 11}));
  EXPECT_FALSE(audio.isRecording());
  EXPECT_TRUE(audio.audioStateModel().error && !audio.audioStateModel().error->empty());

  // An audio folder that cannot be made: 8, then 11 only, and the recording is gone.
  states_.clear();
  useSource(5);
  fs::remove_all(HVAudioHelper::mp3FileDirectory());
  // A plain file under the folder's name makes creating the folder fail whatever the user's
  // permissions are. The old folder has to be removed first to free the name.
  std::ofstream(temp_.path() / "app" / "Library" / "audio") << "a file where the folder goes";
  audio.startRecord();
  ui::testing::advanceTime(1.0);
  audio.stopRecording();
  ASSERT_TRUE(converted());
  EXPECT_EQ(states_.back(), 11);
  EXPECT_EQ(count(9), 0);
  EXPECT_EQ(count(8), 1);
  EXPECT_FALSE(fs::exists(HVAudioHelper::recordedFilePath()));
}

TEST(HVMp3ConverterTest, ABrokenRecordingIsAnErrorAndNoOutputIsMade) {
  hvtest::TempDir temp;
  std::string error;
  const auto wav = temp.path() / "in.wav";
  std::ofstream(wav) << "not a wav";
  EXPECT_FALSE(hv::convertToMp3(wav.string(), (temp.path() / "out.mp3").string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(temp.path() / "out.mp3"));
  // `error` still holds the first call's message, so a missing input is judged by the return value
  // alone.
  EXPECT_FALSE(hv::convertToMp3((temp.path() / "none.wav").string(), (temp.path() / "o.mp3").string(), error));
}

}  // namespace
