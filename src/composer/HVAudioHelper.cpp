#include "composer/HVAudioHelper.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/HVClock.h"
#include "core/HVFileDownload.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVFormatText.h"
#include "composer/HVMp3Converter.h"
#include "core/HVGlobal.h"
#include "core/HVLog.h"
#include "core/HVPaths.h"
#include "core/HVStringHelpers.h"
#include "core/MainThread.h"
#include "platform/AudioPlayer.h"
#include "platform/AudioRecorder.h"
#include "platform/Timer.h"

namespace hv {

namespace {

std::unique_ptr<HVAudioHelper>& instance() {
  static std::unique_ptr<HVAudioHelper> helper;
  return helper;
}

bool isWebAddress(const std::string& path) { return path.starts_with("http://") || path.starts_with("https://"); }

// A file inside the audio folder, with no way out of it.
bool isOwnClip(const std::string& path) {
  const auto folder = std::filesystem::weakly_canonical(HVAudioHelper::mp3FileDirectory());
  std::error_code error;
  const auto file = std::filesystem::weakly_canonical(path, error);
  if (error || file.parent_path() != folder) return false;
  return std::filesystem::is_regular_file(file, error);
}

// A kept clip worth opening: an MP3 starts with its tag or a frame's sync bits.
bool looksLikeMp3(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[3] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') || (head[0] == 0xff && (head[1] & 0xe0) == 0xe0);
}

// A name no earlier recording has: whole seconds, then a count when that second was taken.
std::string freshClipPath(const std::string& folder) {
  const auto seconds = static_cast<long long>(std::time(nullptr));
  for (int n = 0;; ++n) {
    const auto name = "audio_" + std::to_string(seconds) + (n ? "_" + std::to_string(n) : "") + ".mp3";
    const auto path = std::filesystem::path(folder) / name;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return path.string();
  }
}

}  // namespace

void HVAudioStateModel::clear() {
  state = -1;
  progress = 0;
  decibels = 0;
  duration = 0;
  recordedFilePath.reset();
  playFilePath.reset();
  error.reset();
}

void HVAudioList::resetAudioList(const std::vector<std::string>& paths) { audioList = paths; }

std::optional<std::string> HVAudioList::getCurrentAudioPath() const {
  if (currentAudioPosition < 0 || currentAudioPosition >= static_cast<int>(audioList.size())) return std::nullopt;
  return audioList[static_cast<std::size_t>(currentAudioPosition)];
}

bool HVAudioList::next() {
  ++currentAudioPosition;
  return currentAudioPosition < static_cast<int>(audioList.size());
}

void HVAudioList::clear() {
  audioList.clear();
  currentAudioPosition = 0;
}

HVAudioHelper& HVAudioHelper::sharedInstance() {
  auto& helper = instance();
  if (!helper) helper.reset(new HVAudioHelper);
  return *helper;
}

void HVAudioHelper::resetForTesting() { instance().reset(); }

HVAudioHelper::~HVAudioHelper() {
  stopDownload();
  if (playTimer_) playTimer_->invalidate();
  if (recordTimer_) recordTimer_->invalidate();
  if (converter_.joinable()) converter_.join();
}

std::string HVAudioHelper::recordedFilePath() { return (HVPaths::temporaryDirectory() / "RecordedFile").string(); }

void HVAudioHelper::startRecord() {
  if (recorder_) return;
  state_.clear();
  notify(RecordRequested);
  std::error_code ignored;
  std::filesystem::create_directories(HVPaths::temporaryDirectory(), ignored);
  auto recorder = ui::AudioRecorder::create(recordedFilePath());
  if (!recorder->record()) {
    HVLog::line("voice: recording did not start: " + recorder->error());
    state_.error = HVLocalizedString(recorder->hasNoInput() ? "audioHelper_no_microphone" : "audioHelper_record_error");
    notify(RecordError);
    return;
  }
  recorder_ = std::move(recorder);
  recordStartedAt_ = HVClock::now();
  recordTimer_ = ui::Timer::scheduledTimerWithTimeInterval(0.2, true, [this](ui::Timer&) { recordTick(); });
  notify(Recording);
}

void HVAudioHelper::recordTick() {
  if (!recorder_) return;
  // The time since the start, not the seconds within the minute: a tick that comes late past the limit still
  // stops, and says the limit rather than a few seconds. The wall clock counts too, for an input that dropped
  // blocks while the main thread was busy.
  const double elapsed = std::max(recorder_->currentTime(), HVClock::now() - recordStartedAt_);
  const int seconds = std::min(static_cast<int>(std::lround(std::max(elapsed, 0.0))), recordMaxSeconds);
  double power = recorder_->averagePower();
  if (seconds >= recordMaxSeconds) {
    stopRecording();
    power = 0;  // a stopped meter reads full scale
  }
  state_.decibels = static_cast<int>((power + 160 - 100) / 6);
  state_.currentRecordedSeconds = seconds;
  notify(RecordTick);
}

void HVAudioHelper::stopRecording() {
  if (!recorder_) return;
  recorder_->stop();
  recorder_.reset();
  if (recordTimer_) recordTimer_->invalidate();
  recordTimer_.reset();
  if (converter_.joinable()) converter_.join();
  converter_ = std::thread([this, wav = recordedFilePath(), folder = mp3FileDirectory(),
                            failure = HVLocalizedString("audioHelper_convert_error")] { convert(wav, folder, failure); });
}

void HVAudioHelper::convert(const std::string& wav, const std::string& folder, const std::string& failure) {
  postFromConverter(Converting, std::nullopt, std::nullopt);
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    std::filesystem::remove(wav, error);
    return postFromConverter(RecordError, std::nullopt, failure);
  }
  const auto mp3 = freshClipPath(folder);
  std::string reason;
  const bool converted = convertToMp3(wav, mp3, reason);
  std::filesystem::remove(wav, error);
  if (!converted) {
    std::filesystem::remove(mp3, error);
    // The member is told in words; the encoder's reason goes to the log.
    HVLog::line("voice: the recording was not converted: " + reason);
    return postFromConverter(RecordError, std::nullopt, failure);
  }
  postFromConverter(Mp3Ready, mp3, std::nullopt);
}

void HVAudioHelper::postFromConverter(int state, std::optional<std::string> path, std::optional<std::string> error) {
  MainThread::instance().post(owner_.guard([this, state, path = std::move(path), error = std::move(error)] {
    if (path) state_.recordedFilePath = path;
    if (error) state_.error = error;
    notify(state);
  }));
}

std::string HVAudioHelper::mp3FileDirectory() {
  const auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("audio");
  return folder ? folder->string() : std::string();
}

void HVAudioHelper::addObserver(const void* observer, Observer callback) { observers_[observer] = std::move(callback); }

void HVAudioHelper::removeObserver(const void* observer) { observers_.erase(observer); }

void HVAudioHelper::notify(int state) {
  state_.state = state;
  // Observers may leave while being told.
  const auto observers = observers_;
  for (const auto& [key, callback] : observers) {
    if (observers_.contains(key)) callback(state_);
  }
}

void HVAudioHelper::retirePlayer() {
  if (!player_) return;
  // Stopped and emptied now, so no source thread still feeds it; the player may be the one calling, so the
  // object itself goes only once its call has returned.
  player_->release();
  std::shared_ptr<ui::AudioPlayer> retired = std::move(player_);
  MainThread::instance().post([retired] {});
}

void HVAudioHelper::fail(std::string error) {
  stopDownload();
  retirePlayer();
  stopTimer();
  currentAudioPath_.reset();
  state_.error = std::move(error);
  notify(PlayError);
}

void HVAudioHelper::stopTimer() {
  if (playTimer_) playTimer_->invalidate();
  playTimer_.reset();
}

void HVAudioHelper::playWithPath(const std::string& path, LocalFiles local) {
  audioList_.clear();
  audioList_.audioList.push_back(path);
  play(local);
}

void HVAudioHelper::play(LocalFiles local) {
  local_ = local;
  const auto path = audioList_.getCurrentAudioPath();
  if (!path) return;
  if (player_ && path == currentAudioPath_) {
    player_->play();
    notify(Playing);
    return;
  }
  stopPlaying();
  state_.clear();
  state_.playFilePath = path;
  notify(Requested);
  refetched_ = false;
  announced_ = false;
  resumeAt_ = 0;
  requested_ = path;
  currentAudioCachePath_.clear();
  if (isWebAddress(*path)) return playRemote(*path);
  if (local != LocalFiles::Allowed || !isOwnClip(*path)) return fail(HVLocalizedString("audioHelper_error"));
  currentAudioCachePath_ = *path;
  playCacheAudio();
}

std::string HVAudioHelper::cachePathOf(const std::string& address) {
  const auto folder = mp3FileDirectory();
  const auto md5 = stringFromMD5(address);
  if (folder.empty() || !md5) return {};
  return (std::filesystem::path(folder) / (*md5 + ".mp3")).string();
}

void HVAudioHelper::playRemote(const std::string& address) {
  const auto cache = cachePathOf(address);
  if (cache.empty()) return fail(HVLocalizedString("audioHelper_error"));
  if (looksLikeMp3(cache)) {
    currentAudioCachePath_ = cache;
    return playCacheAudio();
  }
  // Absent, empty or not a clip at all: fetched (again).
  std::error_code ignored;
  std::filesystem::remove(cache, ignored);
  startDownload(address);
}

void HVAudioHelper::startDownload(const std::string& address) {
  const auto cache = cachePathOf(address);
  downloadReceiveBytes_ = 0;
  downloadTotalBytes_.reset();
  waitsForMore_ = false;
  currentAudioCachePath_ = cache + ".d";
  HVFileDownload::Events events;
  events.expected = [this](std::optional<std::int64_t> total) { downloadTotalBytes_ = total; };
  // What an earlier, cut fetch left plays as soon as the site says it still has that clip, never before: a
  // changed clip comes whole, and not a moment of the old one may be heard.
  events.resumed = [this] { playCacheAudio(); };
  events.received = [this](std::size_t bytes) { received(bytes); };
  events.finished = [this] { downloaded(); };
  events.failed = [this](const std::string& reason) {
    download_.reset();
    fail(HVLocalizedFormat("audioHelper_cache_error", {reason}));
  };
  download_ = HVFileDownload::start(address, cache, currentAudioCachePath_, std::move(events));
}

void HVAudioHelper::stopDownload() {
  if (download_) download_->stop();
  download_.reset();
}

void HVAudioHelper::waitForMore() {
  waitsForMore_ = true;
  bytesWaited_ = 0;
}

void HVAudioHelper::received(std::size_t bytes) {
  downloadReceiveBytes_ += static_cast<std::int64_t>(bytes);
  bytesWaited_ += static_cast<std::int64_t>(bytes);
  if (player_) return;
  // A small clip starts with its first bytes, a large one once enough has come to play on; a player that ran
  // out of bytes or could not open yet waits for a few more.
  const bool small = downloadTotalBytes_.value_or(0) < kStartBytes;
  const bool enough = small ? downloadReceiveBytes_ > 0 : downloadReceiveBytes_ >= kStartBytes;
  if (enough && (!waitsForMore_ || bytesWaited_ >= kMoreBytes)) playCacheAudio();
}

void HVAudioHelper::downloaded() {
  download_.reset();
  currentAudioCachePath_ = cachePathOf(requested_.value_or(""));
  if (!player_) playCacheAudio();
}

void HVAudioHelper::playCacheAudio() {
  if (!player_) {
    waitsForMore_ = false;
    playerFile_ = currentAudioCachePath_;
    player_ = ui::AudioPlayer::create(playerFile_);
    player_->ended = [this] { clipEnded(); };
    player_->failed = [this](const std::string& error) { playerFailed(error); };
    if (resumeAt_ > 0) player_->setCurrentTime(resumeAt_);
  }
  if (player_->isPlaying()) return;
  currentAudioPath_ = requested_;
  const auto* started = player_.get();
  player_->play();
  if (player_.get() != started) return;  // it failed at once, and that has been dealt with
  if (!playTimer_) {
    playTimer_ = ui::Timer::scheduledTimerWithTimeInterval(0.3, true, [this](ui::Timer&) { tick(); });
  }
  // Going on after running out of bytes, or after a fetch again, is the same playing.
  if (!announced_) notify(Playing);
  announced_ = true;
}

void HVAudioHelper::playerFailed(const std::string& error) {
  retirePlayer();
  // Too little has come to open it: more bytes will.
  if (download_) return waitForMore();
  // It opened the part just before that became the whole clip.
  if (playerFile_ != currentAudioCachePath_) return playCacheAudio();
  if (requested_ && isWebAddress(*requested_)) {
    // A kept clip that does not play is damaged: it goes, and is fetched again once.
    std::error_code ignored;
    std::filesystem::remove(currentAudioCachePath_, ignored);
    if (!refetched_) {
      refetched_ = true;
      resumeAt_ = 0;
      return startDownload(*requested_);
    }
  }
  fail(error);
}

void HVAudioHelper::tick() {
  if (!player_ || !player_->isPlaying() || player_->duration() <= 0) return;
  state_.progress = static_cast<float>(player_->currentTime());
  state_.duration = static_cast<std::int64_t>(player_->duration());
  notify(Progress);
}

void HVAudioHelper::clipEnded() {
  if (download_) {
    // The end of what has come so far, not of the clip: it goes on from here when more has come.
    resumeAt_ = std::max(player_->currentTime(), player_->duration());
    retirePlayer();
    waitForMore();
    return;
  }
  stopPlaying();
  if (audioList_.next()) play(local_);
}

void HVAudioHelper::stopPlaying() {
  if (!player_ && !download_) return;
  stopDownload();
  retirePlayer();
  stopTimer();
  state_.playFilePath = currentAudioPath_ ? currentAudioPath_ : requested_;
  currentAudioPath_.reset();
  requested_.reset();
  notify(Stopped);
}

bool HVAudioHelper::isPlaying() const { return (player_ && player_->isPlaying()) || awaitsBytes(); }

bool HVAudioHelper::clearKeptClips(const std::vector<std::string>& keep) {
  stopPlaying();
  std::set<std::filesystem::path> kept;
  for (const auto& path : keep) kept.insert(std::filesystem::path(path).lexically_normal());
  bool held = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(mp3FileDirectory(), error)) {
    if (!entry.is_regular_file(error) || kept.contains(entry.path().lexically_normal())) continue;
    held = true;
    std::filesystem::remove(entry.path(), error);
  }
  return held;
}

}  // namespace hv
