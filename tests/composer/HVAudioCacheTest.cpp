// A clip from the site is fetched once into the audio folder and played from there: a fetch cut mid-body goes
// on from its part file, a kept clip plays without asking the site, and a damaged one is fetched again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "SiteVoice.h"
#include "composer/HVAudioHelper.h"
#include "core/HVFileDownload.h"
#include "core/HVOperationQueue.h"
#include "platform/AudioPlayer.h"
#include "screen-support/ScreenSiteTest.h"

namespace {

namespace fs = std::filesystem;
using hv::HVAudioHelper;

// Plays whatever file it is given, unless the file says it is broken, and keeps what the file held as it began.
struct FilePlayer : ui::AudioPlayer {
  explicit FilePlayer(std::string file) : file(std::move(file)) { opened().push_back(this->file); }
  void play() override {
    std::ifstream in(file, std::ios::binary);
    heard().emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (heard().back().starts_with("ID3broken")) {
      if (failed) failed("cannot decode");
      return;
    }
    playing = true;
  }
  void stop() override { playing = false; }
  bool isPlaying() const override { return playing; }
  double currentTime() const override { return 0; }
  double duration() const override { return 1; }
  static std::vector<std::string>& opened() {
    static std::vector<std::string> files;
    return files;
  }
  static std::vector<std::string>& heard() {
    static std::vector<std::string> bytes;
    return bytes;
  }
  std::string file;
  bool playing = false;
};

// An address whose clip a test changes between two fetches.
const std::string kChangingPath = "/forum-site/changing/clip.mp3";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HVAudioCacheTest : public hvtest::ScreenSiteTest {
 protected:
  void SetUp() override {
    ScreenSiteTest::SetUp();
    FilePlayer::opened().clear();
    ui::AudioPlayer::setFactoryForTesting([](const std::string& file) { return std::make_unique<FilePlayer>(file); });
    HVAudioHelper::sharedInstance().addObserver(this, [this](const hv::HVAudioStateModel& m) { states_.push_back(m.state); });
    address_ = site().baseUrl() + forumsite::SiteVoice::pathOf(4);
    clip_ = forumsite::SiteVoice::mp3Clip(4);
    cache_ = HVAudioHelper::cachePathOf(address_);
  }
  void TearDown() override {
    HVAudioHelper::resetForTesting();
    ui::AudioPlayer::setFactoryForTesting({});
    ScreenSiteTest::TearDown();
  }
  // Plays the site's clip and waits for the fetch, if any, to end; FilePlayer::heard() then holds this play's.
  int playAndSettle() {
    states_.clear();
    FilePlayer::heard().clear();
    site().clearRequests();
    HVAudioHelper::sharedInstance().playWithPath(address_);
    pumpUntil([&] {
      const int last = states_.empty() ? -1 : states_.back();
      return last == HVAudioHelper::PlayError || (last == HVAudioHelper::Playing && fs::exists(cache_));
    });
    return states_.empty() ? -1 : states_.back();
  }
  // Plays the changing address from now on, its clip `clip_` until the answered setter changes it.
  std::function<void(std::string)> serveChangingClip() {
    auto shown = std::make_shared<std::string>(clip_);
    auto mutex = std::make_shared<std::mutex>();
    site().routeFiles(kChangingPath, [shown, mutex](const forumsite::RecordedRequest&) {
      std::lock_guard lock(*mutex);
      return std::optional<forumsite::RawReply>({"audio/mpeg", *shown});
    });
    address_ = site().baseUrl() + kChangingPath;
    cache_ = HVAudioHelper::cachePathOf(address_);
    return [shown, mutex](std::string clip) {
      std::lock_guard lock(*mutex);
      *shown = std::move(clip);
    };
  }
  // A fetch of the changing address cut mid-body: what it left.
  std::string cutFetch() {
    site().inject(kChangingPath, {.truncate = true, .times = 1});
    EXPECT_EQ(playAndSettle(), HVAudioHelper::PlayError);
    return readAll(cache_ + ".d");
  }
  // Whatever the player began on held only the start of `clip`: not a moment of another clip was heard.
  static void expectOnlyTheStartOfHeard(const std::string& clip) {
    ASSERT_FALSE(FilePlayer::heard().empty());
    for (const auto& bytes : FilePlayer::heard()) {
      EXPECT_TRUE(clip.starts_with(bytes)) << "the player began on " << bytes.size() << " bytes not of the clip";
    }
  }
  std::vector<forumsite::RecordedRequest> fetches() { return site().requestsTo(forumsite::SiteVoice::pathOf(4)); }

  std::vector<int> states_;
  std::string address_, clip_, cache_;
};

TEST_F(HVAudioCacheTest, AFetchCutMidBodyGoesOnFromItsPartAndThenPlaysWithoutTheSite) {
  site().inject(forumsite::SiteVoice::pathOf(4), {.truncate = true, .times = 1});
  EXPECT_EQ(playAndSettle(), HVAudioHelper::PlayError);
  EXPECT_FALSE(fs::exists(cache_));
  const auto part = readAll(cache_ + ".d");
  ASSERT_FALSE(part.empty());
  EXPECT_EQ(part, clip_.substr(0, part.size())) << "the part kept is the clip's start";
  EXPECT_EQ(fs::path(cache_).filename().string().size(), 32u + 4u) << "named by the address's digest";

  FilePlayer::opened().clear();
  EXPECT_EQ(playAndSettle(), HVAudioHelper::Playing);
  const auto resumed = fetches();
  ASSERT_EQ(resumed.size(), 1u);
  const auto& range = resumed.front().headers;
  ASSERT_EQ(range.count("Range"), 1u);
  EXPECT_EQ(range.find("Range")->second, "bytes=" + std::to_string(part.size()) + "-");
  ASSERT_EQ(range.count("If-Range"), 1u) << "the part's first answer named the file it began";
  EXPECT_EQ(range.find("If-Range")->second.size(), 34u);
  ASSERT_FALSE(FilePlayer::opened().empty());
  EXPECT_EQ(FilePlayer::opened().front(), cache_ + ".d") << "the part plays once the site goes on from it";
  EXPECT_EQ(readAll(cache_), clip_);
  EXPECT_FALSE(fs::exists(cache_ + ".d"));

  // Played again: from the folder, the site not asked.
  auto& audio = HVAudioHelper::sharedInstance();
  audio.stopPlaying();
  FilePlayer::opened().clear();
  EXPECT_EQ(playAndSettle(), HVAudioHelper::Playing);
  EXPECT_TRUE(fetches().empty());
  EXPECT_EQ(FilePlayer::opened(), std::vector<std::string>{cache_});
  EXPECT_TRUE(audio.isPlaying());
}

// The site's clip at an address changes between a cut fetch and the next: the part of the old clip is not
// continued with the new one's rest.
TEST_F(HVAudioCacheTest, AClipChangedOnTheSiteSinceItsFetchWasCutComesWhole) {
  const auto change = serveChangingClip();
  const auto part = cutFetch();
  ASSERT_FALSE(part.empty());

  const std::string changed = forumsite::SiteVoice::mp3Clip(5);
  ASSERT_GT(changed.size(), part.size()) << "a range of the new clip exists, so a splice could happen";
  ASSERT_NE(changed.substr(0, part.size()), part);
  change(changed);
  EXPECT_EQ(playAndSettle(), HVAudioHelper::Playing);
  pumpUntil([&] { return !fs::exists(cache_ + ".d"); });
  EXPECT_EQ(readAll(cache_), changed) << "the new clip whole, never the old one's start with the new one's rest";
  expectOnlyTheStartOfHeard(changed);
  EXPECT_FALSE(fs::exists(cache_ + ".d"));
  EXPECT_FALSE(fs::exists(cache_ + ".d.validator"));
  const auto resumed = site().requestsTo(kChangingPath);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed.front().headers.count("If-Range"), 1u);
}

// The whole new clip is refused (too large to keep): the old clip's part went with the answer that replaced it,
// so no later fetch can go on from it under the new clip's validator.
TEST_F(HVAudioCacheTest, AChangedClipRefusedWholeLeavesNoPartOfTheOldOne) {
  const auto change = serveChangingClip();
  ASSERT_FALSE(cutFetch().empty());
  change(std::string(hv::HVFileDownload::kMostBytes + 1, 'x'));
  EXPECT_EQ(playAndSettle(), HVAudioHelper::PlayError);
  EXPECT_TRUE(FilePlayer::heard().empty());
  EXPECT_FALSE(fs::exists(cache_ + ".d"));
  ASSERT_EQ(site().requestsTo(kChangingPath).size(), 1u);
  EXPECT_EQ(site().requestsTo(kChangingPath).front().headers.count("If-Range"), 1u);
}

// A part that no answer's validator vouches for (an earlier version's, or a damaged folder's) is not continued,
// nor played: it may be another clip's.
TEST_F(HVAudioCacheTest, APartWithoutItsValidatorIsFetchedWhole) {
  const std::string part = forumsite::SiteVoice::mp3Clip(5).substr(0, 400);
  ASSERT_FALSE(clip_.starts_with(part));
  std::ofstream(cache_ + ".d", std::ios::binary) << part;
  EXPECT_EQ(playAndSettle(), HVAudioHelper::Playing);
  pumpUntil([&] { return readAll(cache_) == clip_; });
  EXPECT_EQ(readAll(cache_), clip_);
  expectOnlyTheStartOfHeard(clip_);
  const auto asked = fetches();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().headers.count("Range"), 0u);
}

TEST_F(HVAudioCacheTest, ADamagedOrShortKeptClipIsFetchedAgain) {
  struct Case {
    const char* what;
    std::string kept;
    bool part;  // a part file rather than the clip
  };
  const std::vector<Case> cases{
      {"empty", "", false},
      {"not an MP3", "<html>gone</html>", false},
      {"does not decode", "ID3broken", false},
      {"a part longer than the clip", std::string(clip_.size() + 10, 'x'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HVAudioHelper::sharedInstance().stopPlaying();
    fs::remove(cache_);
    std::ofstream(c.part ? cache_ + ".d" : cache_, std::ios::binary) << c.kept;
    EXPECT_EQ(playAndSettle(), HVAudioHelper::Playing);
    pumpUntil([&] { return readAll(cache_) == clip_; });
    EXPECT_EQ(readAll(cache_), clip_);
    EXPECT_FALSE(fs::exists(cache_ + ".d"));
    EXPECT_GE(fetches().size(), 1u);
  }
}

TEST_F(HVAudioCacheTest, AFailedFetchSaysSoAndAStopEndsTheFetch) {
  site().inject(forumsite::SiteVoice::pathOf(4), {.status = 404, .times = 1});
  EXPECT_EQ(playAndSettle(), HVAudioHelper::PlayError);
  const auto error = HVAudioHelper::sharedInstance().audioStateModel().error;
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("404"), std::string::npos) << *error;
  EXPECT_FALSE(fs::exists(cache_));

  // A stop while the site holds its answer: nothing more is heard of that fetch.
  site().inject(forumsite::SiteVoice::pathOf(4), {.held = true, .times = 1});
  auto& audio = HVAudioHelper::sharedInstance();
  states_.clear();
  audio.playWithPath(address_);
  EXPECT_TRUE(audio.isPlaying()) << "on its way";
  audio.stopPlaying();
  EXPECT_EQ(states_, (std::vector<int>{HVAudioHelper::Requested, HVAudioHelper::Stopped}));
  site().releaseHeld();
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(states_, (std::vector<int>{HVAudioHelper::Requested, HVAudioHelper::Stopped}));
  EXPECT_TRUE(FilePlayer::opened().empty());
}

}  // namespace
