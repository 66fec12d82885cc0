#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/HVOwner.h"

namespace ui {
class AudioPlayer;
class AudioRecorder;
class Timer;
}  // namespace ui

namespace hv {

class HVFileDownload;

// The one state object the audio service reports with, changed in place.
struct HVAudioStateModel {
  int state = -1;
  float progress = 0;  // seconds played
  int decibels = 0;    // recording level, -16 to 10
  int currentRecordedSeconds = 0;
  std::int64_t duration = 0;
  std::optional<std::string> recordedFilePath;  // the finished MP3
  std::optional<std::string> playFilePath;
  std::optional<std::string> error;

  // Everything but the recorded seconds.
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

// The process's clip player and voice recorder. States: 0 clip requested, 1 playing, 2 stopped (also at a
// clip's end), 4 play progress, 5 play error; 6 recording requested, 7 recording, 8 converting, 9 MP3 ready,
// 10 record tick, 11 record or conversion error. Observers are told on the main thread, also of what the
// conversion's thread reports.
class HVAudioHelper {
 public:
  enum State {
    Requested = 0,
    Playing = 1,
    Stopped = 2,
    Progress = 4,
    PlayError = 5,
    RecordRequested = 6,
    Recording = 7,
    Converting = 8,
    Mp3Ready = 9,
    RecordTick = 10,
    RecordError = 11,
  };
  using Observer = std::function<void(const HVAudioStateModel&)>;

  static HVAudioHelper& sharedInstance();
  static void resetForTesting();
  ~HVAudioHelper();

  void addObserver(const void* observer, Observer callback);
  void removeObserver(const void* observer);

  // Plays the list's current path: an http(s) address, or, when local files are allowed, a file of the app's
  // audio folder. Anything else is a play error. An address is fetched once into the audio folder and played
  // from there, starting while it arrives; a fetch that was cut goes on from where it stopped, and its part
  // plays once the site has said it still has that clip.
  enum class LocalFiles { Allowed, Refused };
  void playWithPath(const std::string& path, LocalFiles local = LocalFiles::Allowed);
  void play(LocalFiles local = LocalFiles::Allowed);
  // Stops the clip playing or on its way, and its fetch.
  void stopPlaying();
  // Also while the clip waits for its first or next bytes.
  bool isPlaying() const;
  // The file an address is kept in once fetched.
  static std::string cachePathOf(const std::string& address);
  // Removes the folder's clips, recorded and fetched, but those in `keep`; true when it held any.
  bool clearKeptClips(const std::vector<std::string>& keep);
  // Clips under this many bytes start with their first bytes; larger ones once this many have come.
  static constexpr std::int64_t kStartBytes = 100'000;
  // A player that ran out of bytes opens again once this many more have come.
  static constexpr std::int64_t kMoreBytes = 8'192;

  // Records into "RecordedFile" of the temporary folder; a call while recording does nothing.
  void startRecord();
  // Ends a recording that runs and converts it to MP3 on a thread of its own; without one it does nothing.
  void stopRecording();
  bool isRecording() const { return recorder_ != nullptr; }
  static constexpr int recordMaxSeconds = 60;
  static std::string recordedFilePath();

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
  void playerFailed(const std::string& error);
  void playRemote(const std::string& address);
  void startDownload(const std::string& address);
  void stopDownload();
  void waitForMore();
  void received(std::size_t bytes);
  void downloaded();
  // Opens the player on its file when none is open, and starts it.
  void playCacheAudio();
  bool awaitsBytes() const { return download_ && !player_; }
  void tick();
  void stopTimer();
  void recordTick();
  void convert(const std::string& wav, const std::string& folder, const std::string& failure);
  // Hands a state from the conversion's thread to the main thread's observers.
  void postFromConverter(int state, std::optional<std::string> path, std::optional<std::string> error);

  std::map<const void*, Observer> observers_;
  HVAudioStateModel state_;
  HVAudioList audioList_;
  std::shared_ptr<ui::AudioPlayer> player_;
  std::optional<std::string> currentAudioPath_;
  std::string currentAudioCachePath_;  // the file to play: the clip, or its part while it comes
  std::string playerFile_;             // the file the open player reads
  double resumeAt_ = 0;                 // where a player that ran out of bytes goes on
  std::shared_ptr<HVFileDownload> download_;
  std::optional<std::string> requested_;  // the path being played or on its way
  std::int64_t downloadReceiveBytes_ = 0;
  bool waitsForMore_ = false;    // the player ran out of bytes or could not open yet
  std::int64_t bytesWaited_ = 0;  // since then
  std::optional<std::int64_t> downloadTotalBytes_;
  bool refetched_ = false;  // this play already fetched its damaged clip again
  bool announced_ = false;  // this play has said it plays
  std::shared_ptr<ui::Timer> playTimer_;
  LocalFiles local_ = LocalFiles::Allowed;
  std::unique_ptr<ui::AudioRecorder> recorder_;
  std::shared_ptr<ui::Timer> recordTimer_;
  double recordStartedAt_ = 0;  // on the wall clock
  std::thread converter_;
  HVOwner owner_;
};

}  // namespace hv
