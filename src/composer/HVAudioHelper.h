#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AudioPlayer;
class Timer;
}  // namespace ui

namespace hv {

// The one state object the audio service reports with, changed in place.
struct HVAudioStateModel {
  int state = -1;
  float progress = 0;  // seconds played
  std::int64_t duration = 0;
  std::optional<std::string> playFilePath;
  std::optional<std::string> error;

  void clear();
};

// A play list of clip paths and the position in it.
class HVAudioList {
 public:
  void resetAudioList(const std::vector<std::string>& paths);
  std::optional<std::string> getCurrentAudioPath() const;
  bool next();
  void clear();

  std::vector<std::string> audioList;
  int currentAudioPosition = 0;
};

// The process's clip player. States: 0 clip requested, 1 playing, 2 stopped (also at a clip's end),
// 4 play progress, 5 play error. Observers are told synchronously on the main thread.
class HVAudioHelper {
 public:
  enum State { Requested = 0, Playing = 1, Stopped = 2, Progress = 4, PlayError = 5 };
  using Observer = std::function<void(const HVAudioStateModel&)>;

  static HVAudioHelper& sharedInstance();
  static void resetForTesting();
  ~HVAudioHelper();

  void addObserver(const void* observer, Observer callback);
  void removeObserver(const void* observer);

  void playWithPath(const std::string& path);
  // Plays the list's current path: an http(s) address, or, when local files are allowed, a file of the app's
  // audio folder. Anything else is a play error.
  enum class LocalFiles { Allowed, Refused };
  void play(LocalFiles local = LocalFiles::Allowed);
  void stopPlaying();
  bool isPlaying() const;

  HVAudioList& audioList() { return audioList_; }
  void setAudioList(HVAudioList list) { audioList_ = std::move(list); }
  const HVAudioStateModel& audioStateModel() const { return state_; }
  // Where recordings are kept: the one local folder clips may play from.
  static std::string mp3FileDirectory();

 private:
  HVAudioHelper() = default;
  void notify(int state);
  void retirePlayer();
  void fail(std::string error);
  void clipEnded();
  void tick();
  void stopTimer();

  std::map<const void*, Observer> observers_;
  HVAudioStateModel state_;
  HVAudioList audioList_;
  std::shared_ptr<ui::AudioPlayer> player_;
  std::optional<std::string> currentAudioPath_;
  std::shared_ptr<ui::Timer> playTimer_;
  LocalFiles local_ = LocalFiles::Allowed;
};

}  // namespace hv
