// Hold-to-talk in the composer with the recorder on a WAV source: a held press hands its clip to the pane, a
// release above the level picture hands nothing, and the level pictures follow the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "composer/ComposerScreenTest.h"
#include "composer/HVAudioHelper.h"
#include "composer/publish/NewPublishViewController.h"
#include "composer/publish/PublishSpeakView.h"
#include "core/HVGlobal.h"
#include "core/HVPaths.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/ImageView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Toast.h"
#include "platform/testing/TestWav.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TouchSteps.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::NewPublishViewController;
using hv::PublishSpeakView;

// Drives the voice overlay of the publish screen from simulated touches to the clip that reaches
// the screen. Each test opens the screen through the navigation helper, then presses, moves and
// releases on a clock it steps by hand. Work that does not finish on that clock, such as the MP3
// conversion, is awaited with pumpUntil. The recorder source, app root and player factory are
// static overrides shared by all tests, so each one that is set must be cleared again.
class PublishSpeakViewTest : public ComposerMemberTest {
 protected:
  void SetUp() override {
    ComposerMemberTest::SetUp();
    hv::HVPaths::setRootForTesting(tempRoot() / "app");
    ui::testing::writeTestWav(tempRoot() / "voice.wav", 8, 0.5);
    ui::AudioRecorder::setSourceFileForTesting((tempRoot() / "voice.wav").string());
  }
  // The base class tears down first, while the WAV source and temporary app root are still in
  // place. The static overrides are cleared after that, so the next test does not inherit them.
  void TearDown() override {
    ComposerMemberTest::TearDown();
    hv::HVAudioHelper::resetForTesting();
    ui::AudioRecorder::setSourceFileForTesting({});
    hv::HVPaths::setRootForTesting(std::nullopt);
  }
  // Returns null when the top controller is not the publish screen, so callers assert on the
  // result first. On success the voice overlay is already open, because the speak button has been
  // clicked here.
  NewPublishViewController* openTopic() {
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
    settle();
    auto* screen = dynamic_cast<NewPublishViewController*>(nav_->topViewController());
    if (screen) {
      screen->bottomView()->SpeakButtonClick();
      kit::pumpEvents();
    }
    return screen;
  }
  // Holds the button for a time on the animation clock, the finger at a point or on the button.
  static void hold(PublishSpeakView& overlay, double seconds, std::optional<ui::Point> at = std::nullopt) {
    kit::press(overlay.speakBtn());
    // This short step lets the press take hold and recording begin before the finger moves.
    kit::advanceTime(0.05);
    if (at) kit::moveTouch(*at);
    // Time passes in whole steps of 0.2, so a hold is never shorter than asked: 1 second takes
    // five steps, 1.05 seconds with the step above, and 0.5 would take three.
    for (double held = 0; held < seconds; held += 0.2) kit::advanceTime(0.2);
    kit::release();
  }
};

TEST_F(PublishSpeakViewTest, AHeldPressHandsItsClipToThePaneOnceItsMp3IsReady) {
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* overlay = screen->bottomView()->voiceView();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->isHidden());
  EXPECT_EQ(overlay->currentTimeLab()->text(), "0''");
  kit::press(overlay->speakBtn());
  kit::advanceTime(0.05);
  EXPECT_TRUE(overlay->isRecording());
  EXPECT_FALSE(overlay->hiddenBtn()->isEnabled()) << "taps outside the button wait for the release";
  // Sixteen steps of 0.2 plus the first 0.05 make 3.25 seconds. The label shows whole seconds, so
  // it reads 3 with room on both sides of the boundary.
  for (int i = 0; i < 16; ++i) kit::advanceTime(0.2);
  EXPECT_EQ(overlay->currentTimeLab()->text(), "3''");
  kit::release();
  EXPECT_TRUE(overlay->isHidden());
  // Conversion runs on after the release, so this waits for the file to appear, up to 20 seconds,
  // instead of stepping the clock.
  ASSERT_TRUE(pumpUntil([screen] { return screen->speakMp3File().has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(screen->bottomView()->upMp3Url(), screen->speakMp3File());
  EXPECT_EQ(overlay->uploadFile(), screen->speakMp3File());
  EXPECT_FALSE(screen->bottomView()->speakBtn()->isEnabled()) << "a new clip needs a delete first";
  EXPECT_FALSE(screen->bottomView()->mp3Delete()->isHidden());

  kit::tap(screen->bottomView()->mp3Delete());
  EXPECT_EQ(screen->speakMp3File(), std::nullopt);
  screen->bottomView()->SpeakButtonClick();
  // The overlay is the same object that counted to 3 above, so this shows that opening it resets
  // the count.
  EXPECT_EQ(overlay->currentTimeLab()->text(), "0''") << "shown again, it starts afresh";
}

// Plays until the test ends it.
struct HeldPlayer : ui::AudioPlayer {
  // The factory gives the player away as a unique_ptr, so this static pointer is the test's only
  // way to reach it.
  HeldPlayer() { current = this; }
  ~HeldPlayer() override {
    // Clears the pointer only if it still names this player; a newer one built before this one
    // died stays reachable.
    if (current == this) current = nullptr;
  }
  void play() override { playing = true; }
  void stop() override { playing = false; }
  bool isPlaying() const override { return playing; }
  double currentTime() const override { return 0; }
  double duration() const override { return 3; }
  static inline HeldPlayer* current = nullptr;
  bool playing = false;
};

TEST_F(PublishSpeakViewTest, TheSpeakerAnimatesFourFramesASecondWhileTheClipPlays) {
  ui::AudioPlayer::setFactoryForTesting([](const std::string&) { return std::make_unique<HeldPlayer>(); });
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  const auto clip = hv::HVAudioHelper::mp3FileDirectory() + "/audio_1.mp3";
  // The factory above ignores the path it is given, so a few bytes are enough for the clip.
  std::ofstream(clip) << "ID3";
  auto* pane = screen->bottomView();
  // openTopic leaves the overlay open, so it is put away before the pane's own controls are
  // tapped.
  pane->voiceView()->setHidden(true);
  pane->resetMp3FileWith(clip);
  auto* speaker = pane->mp3SpeakView();
  EXPECT_FALSE(speaker->isAnimating());

  kit::tap(pane->mp3Play());
  auto* player = HeldPlayer::current;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(speaker->isAnimating());
  EXPECT_TRUE(kit::isVisible(speaker));
  EXPECT_TRUE(pane->mp3Play()->isHidden());
  ASSERT_EQ(speaker->animationImages().size(), 4u);
  std::vector<std::size_t> frames;
  for (int i = 0; i < 4; ++i) {
    // Each frame is read before the clock moves, giving samples at 0, 0.25, 0.5 and 0.75 seconds.
    // The fallback 99 is no valid index among four pictures, so a stopped animation fails the
    // comparison.
    frames.push_back(speaker->animationFrameIndex().value_or(99));
    kit::advanceTime(0.25);
  }
  EXPECT_EQ(frames, (std::vector<std::size_t>{0, 1, 2, 3}));

  // HeldPlayer never finishes by itself, so the test reports the end of the clip.
  player->ended();
  EXPECT_FALSE(speaker->isAnimating()) << "the end of the clip stops it";
  EXPECT_FALSE(pane->mp3Play()->isHidden());
  // The fixture's TearDown does not reset the player factory, so this test does.
  ui::AudioPlayer::setFactoryForTesting({});
}

TEST_F(PublishSpeakViewTest, TheHoldButtonsTitleBreaksIntoTwoEvenLines) {
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* button = screen->bottomView()->voiceView()->speakBtn();
  button->layoutIfNeeded();
  EXPECT_EQ(button->titleLabel()->layout().lineTexts(), (std::vector<std::string>{"按住", "说话"}));
}

TEST_F(PublishSpeakViewTest, AReleaseAboveTheLevelPictureOrWithoutInputHandsNothing) {
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* overlay = screen->bottomView()->voiceView();
  // Twenty points above the picture's top edge, level with its centre, converted out of the
  // overlay's own coordinates for the touch.
  const auto above = overlay->convertPoint({overlay->VolumeView()->center().x, overlay->VolumeView()->y() - 20},
                                           nullptr);
  hold(*overlay, 2, above);
  EXPECT_TRUE(pumpUntil([] { return !hv::HVAudioHelper::sharedInstance().isRecording(); }));
  kit::advanceTime(hv::HVRecordingPress::kConversionWait + 1);
  // The condition is never true, so this pumps for the full 300 milliseconds. A clip that arrived
  // late would show up here, which gives the empty result below its meaning.
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(screen->speakMp3File(), std::nullopt);
  EXPECT_TRUE(screen->bottomView()->speakBtn()->isEnabled());

  ui::AudioRecorder::setSourceFileForTesting((tempRoot() / "missing.wav").string());
  screen->bottomView()->SpeakButtonClick();
  hold(*overlay, 1);
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_FALSE(overlay->isRecording());
  EXPECT_EQ(screen->speakMp3File(), std::nullopt) << "a press that never recorded hands nothing";
  ASSERT_FALSE(alerts_->toasts().empty()) << "without a microphone the press says so";
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("audioHelper_no_microphone"));
}

// A press held longer than its word shows: the overlay closes on the word, not on silence.
TEST_F(PublishSpeakViewTest, AFailedPressSaysWhyAndItsReleaseSaysItAgain) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    const char* word;
  };
  const Case cases[] = {
      {"no microphone",
       [&] { ui::AudioRecorder::setSourceFileForTesting((tempRoot() / "missing.wav").string()); },
       "audioHelper_no_microphone"},
      {"no folder for the clip",
       [&] {
         // Puts back the working source that the first case took away, so only the folder can make
         // this case fail.
         ui::AudioRecorder::setSourceFileForTesting((tempRoot() / "voice.wav").string());
         std::filesystem::remove_all(hv::HVAudioHelper::mp3FileDirectory());
         // With a plain file at that path, the directory cannot be created again.
         std::ofstream(tempRoot() / "app" / "Library" / "audio") << "a file where the folder goes";
       },
       "audioHelper_convert_error"},
  };
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    const auto word = hv::HVLocalizedString(c.word);
    screen->bottomView()->SpeakButtonClick();
    // The hold outlasts the word shown during the press by a second, so a toast found afterwards
    // comes from the release.
    hold(*screen->bottomView()->voiceView(), hv::HVRecordingPress::kWordSeconds + 1);
    EXPECT_TRUE(pumpUntil([&] {
      // Searches the toasts now in the window, since a record of past ones would also match the
      // word from the press.
      const auto toasts = kit::findViews<ui::Toast>(window_.get());
      return std::any_of(toasts.begin(), toasts.end(), [&](ui::Toast* t) { return t->text() == word; });
    })) << "the word is not on the screen after the release";
    EXPECT_EQ(screen->speakMp3File(), std::nullopt);
    // Lets the conversion wait run out, so nothing pending from this case reaches the next.
    kit::advanceTime(hv::HVRecordingPress::kConversionWait + 1);
  }
}

TEST_F(PublishSpeakViewTest, LevelPicturesRunFromOneToSevenAndATapOutsideCloses) {
  // The expected pictures fit seven tenths of the level, cut to a whole number and never below 1:
  // 8 gives 5.6, so picture 5, while 2 gives 1.4 and stays at 1.
  const std::pair<int, int> levels[] = {{-16, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {7, 4}, {8, 5}, {9, 6}, {10, 7}};
  for (const auto& [decibels, picture] : levels) EXPECT_EQ(PublishSpeakView::levelPicture(decibels), picture) << decibels;

  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* overlay = screen->bottomView()->voiceView();
  // The hold button's four characters outgrow its 60 points on one line: they wrap inside it, whole.
  auto* hold = overlay->speakBtn();
  hold->layoutIfNeeded();
  const auto* title = hold->titleLabel();
  EXPECT_LE(title->w(), hold->w());
  // One point of slack allows for rounding in the measured height.
  EXPECT_GE(title->h(), 2 * title->font().lineHeight() - 1) << "two lines";
  EXPECT_TRUE(title->y() >= 0 && title->bottom() <= hold->h());
  // No press is running here, so the tap outside the button is free to close the overlay.
  kit::tapAt(screen->view(), overlay->convertPoint({20, 100}, nullptr));
  EXPECT_TRUE(overlay->isHidden());
}

}  // namespace
}  // namespace hvtest
