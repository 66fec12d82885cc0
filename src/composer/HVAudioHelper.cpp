#include "composer/HVAudioHelper.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "core/HVFileManagerHelper.h"
#include "composer/HVMp3Converter.h"
#include "core/HVGlobal.h"
#include "core/HVPaths.h"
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
    state_.error = recorder->error();
    notify(RecordError);
    return;
  }
  recorder_ = std::move(recorder);
  recordTimer_ = ui::Timer::scheduledTimerWithTimeInterval(0.2, true, [this](ui::Timer&) { recordTick(); });
  notify(Recording);
}

void HVAudioHelper::recordTick() {
  if (!recorder_) return;
  const double t = recorder_->currentTime();
  const int seconds = static_cast<int>(std::lround(t - 60 * std::floor(t / 60)));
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
                            noFolder = HVLocalizedString("audioHelper_convert_error")] { convert(wav, folder, noFolder); });
}

void HVAudioHelper::convert(const std::string& wav, const std::string& folder, const std::string& noFolder) {
  postFromConverter(Converting, std::nullopt, std::nullopt);
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    std::filesystem::remove(wav, error);
    return postFromConverter(RecordError, std::nullopt, noFolder);
  }
  const auto mp3 = freshClipPath(folder);
  std::string reason;
  const bool converted = convertToMp3(wav, mp3, reason);
  std::filesystem::remove(wav, error);
  if (!converted) {
    std::filesystem::remove(mp3, error);
    return postFromConverter(RecordError, std::nullopt, reason);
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

void HVAudioHelper::playWithPath(const std::string& path) {
  audioList_.clear();
  audioList_.audioList.push_back(path);
  play();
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
  const bool playable = isWebAddress(*path) || (local == LocalFiles::Allowed && isOwnClip(*path));
  if (!playable) return fail(HVLocalizedString("audioHelper_error"));
  player_ = ui::AudioPlayer::create(*path);
  player_->ended = [this] { clipEnded(); };
  player_->failed = [this](const std::string& error) { fail(error); };
  currentAudioPath_ = path;
  player_->play();
  if (!playTimer_) {
    playTimer_ = ui::Timer::scheduledTimerWithTimeInterval(0.3, true, [this](ui::Timer&) { tick(); });
  }
  notify(Playing);
}

void HVAudioHelper::tick() {
  if (!player_ || !player_->isPlaying() || player_->duration() <= 0) return;
  state_.progress = static_cast<float>(player_->currentTime());
  state_.duration = static_cast<std::int64_t>(player_->duration());
  notify(Progress);
}

void HVAudioHelper::clipEnded() {
  stopPlaying();
  if (audioList_.next()) play(local_);
}

void HVAudioHelper::stopPlaying() {
  if (!player_) return;
  retirePlayer();
  stopTimer();
  state_.playFilePath = currentAudioPath_;
  currentAudioPath_.reset();
  notify(Stopped);
}

bool HVAudioHelper::isPlaying() const { return player_ && player_->isPlaying(); }

}  // namespace hv
