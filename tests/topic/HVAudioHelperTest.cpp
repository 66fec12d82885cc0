// The clip player and the voice rows: states 0, 1, 2, 4, 5 in order, on a fake player and on the site's clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SiteTopicPage.h"
#include "composer/HVAudioHelper.h"
#include "core/HVGlobal.h"
#include "platform/AudioPlayer.h"
#include "platform/Button.h"
#include "platform/testing/Testing.h"
#include "support/TopicRows.h"
#include "topic/HVAudioInfoCell.h"
#include "topic/TopicCellsTest.h"

namespace {

using hv::HVAudioHelper;

// A player without sound that reports fixed times, while the test itself calls ended() or
// failed(). Each instance is listed in live() for as long as it exists, which lets a test reach
// the players that the factory hands over to the helper.
struct FakePlayer : ui::AudioPlayer {
  explicit FakePlayer(std::string source) : source(std::move(source)) { live().push_back(this); }
  ~FakePlayer() override { std::erase(live(), this); }
  void play() override { playing = true; }
  void stop() override { playing = false; }
  bool isPlaying() const override { return playing; }
  double currentTime() const override { return 0.25; }
  double duration() const override { return 0.8; }

  // The list is a local static, so it exists before the first player registers itself.
  static std::vector<FakePlayer*>& live() {
    static std::vector<FakePlayer*> players;
    return players;
  }
  // The player of a local clip, or of the kept copy of an address.
  static FakePlayer* playing_(const std::string& source) {
    // A web clip is played from its kept copy, so the player's source may be the cache path and
    // not the address the test knows. Stopped players are passed over, so null means that this
    // clip is not playing now.
    for (auto* player : live()) {
      const bool of = player->source == source || player->source == HVAudioHelper::cachePathOf(source);
      if (of && player->playing) return player;
    }
    return nullptr;
  }

  std::string source;
  bool playing = false;
};

// One report as the observer got it, copied at that moment because the helper's model goes on
// changing.
struct Seen {
  int state;
  std::optional<std::string> path;
};

class HVAudioHelperTest : public hvtest::TopicCellsTest {
 protected:
  void SetUp() override {
    TopicCellsTest::SetUp();
    // The observer is registered under this and removed under the same key in TearDown; it has to
    // go before the fixture does, since the lambda writes to seen_.
    HVAudioHelper::sharedInstance().addObserver(this, [this](const hv::HVAudioStateModel& model) {
      seen_.push_back({model.state, model.playFilePath});
    });
  }
  void TearDown() override {
    HVAudioHelper::sharedInstance().removeObserver(this);
    // An empty factory ends the use of FakePlayer, so that it does not reach later tests.
    ui::AudioPlayer::setFactoryForTesting({});
    TopicCellsTest::TearDown();
  }
  // The made-up addresses below are kept already, so they play without a site; nothing answers at them.
  void useFakePlayer() {
    ui::AudioPlayer::setFactoryForTesting(
        [](const std::string& source) { return std::make_unique<FakePlayer>(source); });
    // Two addresses end in 2.mp3 because both are used: the https one by the first test, the http
    // one by the test of the rows.
    for (const char* address : {"http://127.0.0.1:9/1.mp3", "https://127.0.0.1:9/2.mp3", "http://127.0.0.1:9/2.mp3",
                                "http://127.0.0.1:9/3.mp3"}) {
      // A few bytes will do as content, since FakePlayer never opens its source.
      std::ofstream(HVAudioHelper::cachePathOf(address)) << "ID3";
    }
  }
  std::vector<int> states() const {
    std::vector<int> out;
    for (const auto& s : seen_) out.push_back(s.state);
    return out;
  }
  // Shows a row for a clip at the given address. With local set, the item counts as a clip
  // recorded here and not as one from a post. The cast is unchecked and relies on showRow() making
  // an HVAudioInfoCell for an audio item.
  hv::HVAudioInfoCell* audioRow(const std::string& address, bool local = false) {
    auto item = std::make_shared<hv::HVContentAudioInfo>();
    item->infor = address;
    item->isLocalClip = local;
    item->frameOrigin = {42, 2};
    return static_cast<hv::HVAudioInfoCell*>(showRow(item));
  }
  static ui::View* tapArea(hv::HVAudioInfoCell* row) { return ui::testing::findView<ui::Button>(row); }

  std::vector<Seen> seen_;
};

// Follows the exact order of reports through one helper: 0 is the request, 1 the start and 2 the
// end of playing, whether the clip was stopped or ran out. seen_ is cleared between the steps so
// that each list holds one step's reports alone.
TEST_F(HVAudioHelperTest, PlayStopEndAndASecondClipStopTheFirst) {
  useFakePlayer();
  auto& audio = HVAudioHelper::sharedInstance();
  audio.playWithPath("http://127.0.0.1:9/1.mp3");
  EXPECT_EQ(states(), (std::vector<int>{0, 1}));
  ASSERT_NE(FakePlayer::playing_("http://127.0.0.1:9/1.mp3"), nullptr);

  // The clip loaded only starts again.
  audio.play();
  EXPECT_EQ(states(), (std::vector<int>{0, 1, 1}));

  seen_.clear();
  // Progress is reported as time passes, so the test moves time by hand; 0.35 s is enough for at
  // least one report.
  ui::testing::advanceTime(0.35);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_.back().state, HVAudioHelper::Progress);
  // The value is the player's currentTime() in seconds, not a share of the clip, which would be
  // 0.25 / 0.8 = 0.3125.
  EXPECT_FLOAT_EQ(audio.audioStateModel().progress, 0.25f);

  seen_.clear();
  audio.playWithPath("https://127.0.0.1:9/2.mp3");
  // The old clip's stop is reported before the new clip's request, and it still carries the old
  // path, so that a listener can tell whose end it was.
  EXPECT_EQ(states(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(seen_[0].path, "http://127.0.0.1:9/1.mp3");
  EXPECT_EQ(FakePlayer::playing_("http://127.0.0.1:9/1.mp3"), nullptr);

  seen_.clear();
  // A clip that runs out gives the same state 2 as a stop, and it leaves nothing loaded, which the
  // silent stopPlaying() below depends on.
  FakePlayer::playing_("https://127.0.0.1:9/2.mp3")->ended();
  EXPECT_EQ(states(), (std::vector<int>{2}));
  EXPECT_EQ(seen_[0].path, "https://127.0.0.1:9/2.mp3");
  EXPECT_FALSE(audio.isPlaying());

  seen_.clear();
  audio.stopPlaying();  // nothing loaded: nothing to say
  EXPECT_TRUE(seen_.empty());
}

// A web address plays even where local files are refused. A local file plays only if local files
// are allowed, it exists and it lies in the helper's own mp3 folder.
TEST_F(HVAudioHelperTest, WhatMayPlay) {
  useFakePlayer();
  auto& audio = HVAudioHelper::sharedInstance();
  const std::string folder = HVAudioHelper::mp3FileDirectory();
  const std::string own = folder + "/audio_1.mp3";
  std::ofstream(own) << "ID3";
  const std::string outside = (tempRoot() / "elsewhere.mp3").string();
  std::ofstream(outside) << "ID3";
  // A path, how local files are treated, and the state that must come last.
  struct Case {
    std::string path;
    HVAudioHelper::LocalFiles local;
    int last;
  };
  // The path with "/../" begins with the folder's own name yet leads out of it, so comparing
  // prefixes alone would accept it. The same own file appears twice, to show that the mode decides
  // and not the path.
  const std::vector<Case> cases{
      {"http://127.0.0.1:9/1.mp3", HVAudioHelper::LocalFiles::Refused, HVAudioHelper::Playing},
      {own, HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::Playing},
      {own, HVAudioHelper::LocalFiles::Refused, HVAudioHelper::PlayError},
      {outside, HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
      {folder + "/../elsewhere.mp3", HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
      {folder + "/missing.mp3", HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
      {"file:///etc/passwd", HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
      {"javascript:alert(1)", HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
      {"", HVAudioHelper::LocalFiles::Allowed, HVAudioHelper::PlayError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Stopping comes before the clearing, so that the end of the previous case's clip (state 2)
    // does not become this case's first report.
    audio.stopPlaying();
    seen_.clear();
    hv::HVAudioList list;
    list.resetAudioList({c.path});
    audio.setAudioList(list);
    audio.play(c.local);
    ASSERT_FALSE(seen_.empty());
    // Refused paths also begin with a request, so only the last state tells the cases apart.
    EXPECT_EQ(seen_.front().state, HVAudioHelper::Requested);
    EXPECT_EQ(seen_.back().state, c.last);
    if (c.last == HVAudioHelper::PlayError) {
      EXPECT_EQ(audio.audioStateModel().error, hv::HVLocalizedString("audioHelper_error"));
    }
  }
}

// The rows share one helper, so a report about one clip has to leave the row of another clip as it
// is.
TEST_F(HVAudioHelperTest, RowsPlayStopAndGoIdleOnlyForTheirOwnClip) {
  useFakePlayer();
  auto* first = audioRow("http://127.0.0.1:9/1.mp3");
  auto* second = audioRow("http://127.0.0.1:9/2.mp3");
  ui::testing::tap(tapArea(first));
  EXPECT_TRUE(first->isPlaying());
  ASSERT_NE(FakePlayer::playing_("http://127.0.0.1:9/1.mp3"), nullptr);

  // A second clip stops the first; only the first row goes idle.
  ui::testing::tap(tapArea(second));
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());

  // A tap on the playing row stops it at once.
  ui::testing::tap(tapArea(second));
  EXPECT_FALSE(second->isPlaying());
  EXPECT_EQ(FakePlayer::playing_("http://127.0.0.1:9/2.mp3"), nullptr);

  // Its end and its failure each bring a row back.
  ui::testing::tap(tapArea(first));
  // The clip's end comes from the player and not from a tap, so the row can learn of it only
  // through the helper's report.
  FakePlayer::playing_("http://127.0.0.1:9/1.mp3")->ended();
  EXPECT_FALSE(first->isPlaying());
  ui::testing::tap(tapArea(first));
  FakePlayer::playing_("http://127.0.0.1:9/1.mp3")->failed("broken");
  // The kept copy that does not play is fetched again once, from an address nobody answers.
  EXPECT_TRUE(pumpUntil([&] { return !first->isPlaying(); }, std::chrono::seconds(10)));
  EXPECT_EQ(states().back(), HVAudioHelper::PlayError);

  // Reused for another clip while the first plays, a row shows that clip's state.
  ui::testing::tap(tapArea(first));
  auto other = std::make_shared<hv::HVContentAudioInfo>();
  other->infor = "http://127.0.0.1:9/3.mp3";
  first->setAudioItem(other);
  EXPECT_FALSE(first->isPlaying());
}

// Both rows name the same existing file and differ in isLocalClip alone, so the right to play
// comes from that flag and not from the path.
TEST_F(HVAudioHelperTest, APostsLocalPathNeverPlaysButAClipJustRecordedDoes) {
  useFakePlayer();
  const std::string own = HVAudioHelper::mp3FileDirectory() + "/audio_2.mp3";
  std::ofstream(own) << "ID3";
  auto* posted = audioRow(own);
  ui::testing::tap(tapArea(posted));
  EXPECT_FALSE(posted->isPlaying());
  EXPECT_EQ(states().back(), HVAudioHelper::PlayError);
  auto* recorded = audioRow(own, true);
  ui::testing::tap(tapArea(recorded));
  EXPECT_TRUE(recorded->isPlaying());
}

// Uses no fake: the clip is fetched from the running site and played by the platform's player, so
// the test waits for a real end, for at most ten seconds.
TEST_F(HVAudioHelperTest, TheSitesClipPlaysToItsEndAndABrokenOneGoesIdle) {
  const auto rows = pageRows(topicIdOf(forumsite::SiteTopicPage::kVoiceTopic));
  std::shared_ptr<hv::HVContentAudioInfo> clip;
  // Stops at the first audio row; rowAs() gives null for rows of other kinds, which keeps the loop
  // going.
  for (std::size_t i = 0; i < rows.size() && !clip; ++i) clip = hvtest::rowAs<hv::HVContentAudioInfo>(rows, i);
  ASSERT_TRUE(clip && clip->infor);
  auto* row = static_cast<hv::HVAudioInfoCell*>(showRow(clip));
  ui::testing::tap(tapArea(row));
  EXPECT_TRUE(row->isPlaying());
  EXPECT_TRUE(pumpUntil([&] { return !row->isPlaying(); }, std::chrono::seconds(10)));
  // The list has no Progress between start and end, as nothing in this test calls advanceTime().
  EXPECT_EQ(states(), (std::vector<int>{0, 1, 2})) << "ended, not failed";

  seen_.clear();
  // The item is copied before its address changes, because the first row was built from the same
  // shared clip.
  auto broken = std::make_shared<hv::HVContentAudioInfo>(*clip);
  // The site is up but has no such clip, so this failure differs from the one above, where nobody
  // answers at the address.
  broken->infor = site().baseUrl() + "/forum-site/voice/no-such-clip.mp3";
  auto* brokenRow = static_cast<hv::HVAudioInfoCell*>(showRow(broken));
  ui::testing::tap(tapArea(brokenRow));
  EXPECT_TRUE(pumpUntil([&] { return !brokenRow->isPlaying(); }, std::chrono::seconds(10)));
  EXPECT_EQ(states().back(), HVAudioHelper::PlayError);
}

}  // namespace
