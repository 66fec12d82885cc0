#include "platform/MediaPlayer.h"

#include <vlc/vlc.h>

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "core/MainThread.h"
#include "core/OnDemandLibrary.h"

namespace ui {
namespace {

MediaPlayer::Factory& mediaPlayerFactory() {
  static MediaPlayer::Factory installed;
  return installed;
}

#define HV_VLC_CALLS(X) \
  X(libvlc_event_attach) X(libvlc_event_detach) X(libvlc_media_add_option) X(libvlc_media_new_location) \
  X(libvlc_media_player_event_manager) X(libvlc_media_player_get_state) X(libvlc_media_player_new) \
  X(libvlc_media_player_play) X(libvlc_media_player_release) X(libvlc_media_player_set_media) \
  X(libvlc_media_player_set_pause) X(libvlc_media_player_stop) X(libvlc_media_release) X(libvlc_new) \
  X(libvlc_video_get_size) X(libvlc_video_set_callbacks) X(libvlc_video_set_format_callbacks)

struct MediaPlayerCalls {
  HV_VLC_CALLS(HV_ON_DEMAND_MEMBER)
  libvlc_instance_t* instance = nullptr;  // one for the process; without a screen the sound goes nowhere
};

// Opened with the first player; nullptr when the library or its instance is missing.
const MediaPlayerCalls* mediaPlayerCalls() {
  static const MediaPlayerCalls* const calls = []() -> const MediaPlayerCalls* {
    static hv::OnDemandLibrary library(HV_VLC_LIBRARY);
    static MediaPlayerCalls table;
    if (!(library.isOpen() HV_VLC_CALLS(HV_ON_DEMAND_RESOLVE))) return nullptr;
    const auto platform = QGuiApplication::platformName();
    const bool headless = platform == "offscreen" || platform == "minimal";
    std::vector<const char*> arguments{"--quiet", "--no-video-title-show", "--no-stats"};
    if (headless) arguments.push_back("--aout=dummy");
    table.instance = table.libvlc_new(static_cast<int>(arguments.size()), arguments.data());
    if (!table.instance) {
      qWarning("no video: the player library did not start");
      return nullptr;
    }
    return &table;
  }();
  return calls;
}

// Only a player made with the library calls it.
const MediaPlayerCalls& vlc() { return *mediaPlayerCalls(); }

MediaPlayer::State mediaPlayerStateOf(libvlc_state_t state) {
  switch (state) {
    case libvlc_Opening: return MediaPlayer::State::Opening;
    case libvlc_Buffering: return MediaPlayer::State::Buffering;
    case libvlc_Playing: return MediaPlayer::State::Playing;
    case libvlc_Paused: return MediaPlayer::State::Paused;
    case libvlc_Stopped:
    case libvlc_Ended: return MediaPlayer::State::Stopped;
    case libvlc_Error: return MediaPlayer::State::Error;
    case libvlc_NothingSpecial: break;
  }
  return MediaPlayer::State::Idle;
}

// Plays through the library's own player; its video goes into a buffer of ours, never into a window of its own.
// Events and frames carry the generation they belong to: a stop or a new address starts the next one, so
// whatever the old one still sends is dropped on the main loop.
class VlcMediaPlayer : public MediaPlayer {
 public:
  VlcMediaPlayer() : player_(vlc().libvlc_media_player_new(vlc().instance)) {
    vlc().libvlc_video_set_callbacks(player_, &VlcMediaPlayer::lock, nullptr, &VlcMediaPlayer::display, this);
    vlc().libvlc_video_set_format_callbacks(player_, &VlcMediaPlayer::format, nullptr);
    auto* events = vlc().libvlc_media_player_event_manager(player_);
    for (const auto type : kEvents) vlc().libvlc_event_attach(events, type, &VlcMediaPlayer::event, this);
  }
  ~VlcMediaPlayer() override {
    stop();
    auto* events = vlc().libvlc_media_player_event_manager(player_);
    for (const auto type : kEvents) vlc().libvlc_event_detach(events, type, &VlcMediaPlayer::event, this);
    vlc().libvlc_media_player_release(player_);
  }
  VlcMediaPlayer(const VlcMediaPlayer&) = delete;
  VlcMediaPlayer& operator=(const VlcMediaPlayer&) = delete;

  void setMedia(const std::string& address, const std::vector<std::string>& options) override {
    stop();
    auto* media = vlc().libvlc_media_new_location(vlc().instance, address.c_str());
    if (!media) return;
    for (const auto& option : options) vlc().libvlc_media_add_option(media, option.c_str());
    vlc().libvlc_media_player_set_media(player_, media);
    vlc().libvlc_media_release(media);
  }
  void play() override { vlc().libvlc_media_player_play(player_); }
  void pause() override { vlc().libvlc_media_player_set_pause(player_, 1); }
  // The library's stop waits for its threads, so nothing of this generation is made after it.
  void stop() override {
    vlc().libvlc_media_player_stop(player_);
    ++generation_;
  }
  State state() const override { return mediaPlayerStateOf(vlc().libvlc_media_player_get_state(player_)); }

 private:
  static constexpr libvlc_event_e kEvents[] = {
      libvlc_MediaPlayerOpening, libvlc_MediaPlayerBuffering,  libvlc_MediaPlayerPlaying,
      libvlc_MediaPlayerPaused,  libvlc_MediaPlayerStopped,    libvlc_MediaPlayerEndReached,
      libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerTimeChanged};

  static unsigned format(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                         unsigned* lines) {
    auto& self = *static_cast<VlcMediaPlayer*>(*opaque);
    std::copy_n("RV32", 4, chroma);
    std::lock_guard lock(self.mutex_);
    self.buffer_ = QImage(static_cast<int>(*width), static_cast<int>(*height), QImage::Format_RGB32);
    if (self.buffer_.isNull()) return 0;
    pitches[0] = static_cast<unsigned>(self.buffer_.bytesPerLine());
    lines[0] = *height;
    return 1;
  }
  static void* lock(void* opaque, void** planes) {
    planes[0] = static_cast<VlcMediaPlayer*>(opaque)->buffer_.bits();
    return nullptr;
  }
  // Hands the newest frame over; frames made while one is on its way replace it.
  static void display(void* opaque, void*) {
    auto& self = *static_cast<VlcMediaPlayer*>(opaque);
    {
      std::lock_guard lock(self.mutex_);
      self.pending_ = self.buffer_.copy();
      if (self.framePosted_) return;
      self.framePosted_ = true;
    }
    self.onMain([](VlcMediaPlayer& player) {
      QImage frame;
      {
        std::lock_guard lock(player.mutex_);
        frame = std::move(player.pending_);
        player.framePosted_ = false;
      }
      if (player.frameDrawn && !frame.isNull()) player.frameDrawn(Image(player.visiblePart(frame)));
    });
  }

  // The buffer the library asks for may hold lines below the picture (its decoder's alignment).
  QImage visiblePart(const QImage& frame) const {
    unsigned width = 0, height = 0;
    if (vlc().libvlc_video_get_size(player_, 0, &width, &height) != 0 || width == 0 || height == 0) return frame;
    return frame.copy(0, 0, std::min(static_cast<int>(width), frame.width()),
                      std::min(static_cast<int>(height), frame.height()));
  }

  static void event(const libvlc_event_t* event, void* opaque) {
    auto& self = *static_cast<VlcMediaPlayer*>(opaque);
    if (event->type == libvlc_MediaPlayerTimeChanged) {
      const double seconds = static_cast<double>(event->u.media_player_time_changed.new_time) / 1000.0;
      self.onMain([seconds](VlcMediaPlayer& player) {
        if (player.timeChanged) player.timeChanged(seconds);
      });
      return;
    }
    const State state = event->type == libvlc_MediaPlayerEndReached        ? State::Stopped
                        : event->type == libvlc_MediaPlayerEncounteredError ? State::Error
                                                                            : stateOfEvent(event->type);
    self.onMain([state](VlcMediaPlayer& player) {
      if (player.stateChanged) player.stateChanged(state);
    });
  }
  static State stateOfEvent(int type) {
    switch (type) {
      case libvlc_MediaPlayerOpening: return State::Opening;
      case libvlc_MediaPlayerBuffering: return State::Buffering;
      case libvlc_MediaPlayerPlaying: return State::Playing;
      case libvlc_MediaPlayerPaused: return State::Paused;
      default: return State::Stopped;
    }
  }

  // From the library's threads: runs on the main loop while this player lives and plays the same generation.
  void onMain(std::function<void(VlcMediaPlayer&)> work) {
    hv::MainThread::instance().post(
        [alive = std::weak_ptr<VlcMediaPlayer*>(alive_), generation = generation_.load(), work = std::move(work)] {
          const auto player = alive.lock();
          if (player && (*player)->generation_ == generation) work(**player);
        });
  }

  libvlc_media_player_t* player_;
  std::shared_ptr<VlcMediaPlayer*> alive_ = std::make_shared<VlcMediaPlayer*>(this);
  std::atomic<unsigned> generation_{0};
  std::mutex mutex_;
  QImage buffer_;            // the library decodes into it
  QImage pending_;           // the newest whole frame not yet handed over
  bool framePosted_ = false;  // a hand-over is on its way to the main loop
};

// Without the library every play fails as a stream that cannot be opened does, on the main loop.
class UnavailableMediaPlayer : public MediaPlayer {
 public:
  void setMedia(const std::string&, const std::vector<std::string>&) override { stop(); }
  void play() override {
    state_ = State::Error;
    hv::MainThread::instance().post([alive = std::weak_ptr<UnavailableMediaPlayer*>(alive_), generation = generation_] {
      const auto player = alive.lock();
      if (!player || (*player)->generation_ != generation || !(*player)->stateChanged) return;
      (*player)->stateChanged(State::Error);
    });
  }
  void pause() override {}
  void stop() override {
    state_ = State::Idle;
    ++generation_;
  }
  State state() const override { return state_; }

 private:
  std::shared_ptr<UnavailableMediaPlayer*> alive_ = std::make_shared<UnavailableMediaPlayer*>(this);
  unsigned generation_ = 0;
  State state_ = State::Idle;
};

}  // namespace

bool MediaPlayer::isPlaying() const {
  const auto now = state();
  return now == State::Opening || now == State::Buffering || now == State::Playing;
}

std::unique_ptr<MediaPlayer> MediaPlayer::create() {
  if (mediaPlayerFactory()) return mediaPlayerFactory()();
  if (!mediaPlayerCalls()) return std::make_unique<UnavailableMediaPlayer>();
  return std::make_unique<VlcMediaPlayer>();
}

void MediaPlayer::setFactoryForTesting(Factory factory) { mediaPlayerFactory() = std::move(factory); }

}  // namespace ui
