#include "composer/HVAudioHelper.h"

#include <filesystem>

#include "core/HVFileManagerHelper.h"
#include "core/HVGlobal.h"
#include "core/MainThread.h"
#include "platform/AudioPlayer.h"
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

}  // namespace

void HVAudioStateModel::clear() {
  state = -1;
  progress = 0;
  duration = 0;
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
