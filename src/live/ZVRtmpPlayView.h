#pragma once
// Plays one live stream into itself. A check every two seconds compares the player's progress with the last;
// with the anchor's last command from the chat room it turns stalls into play states for the owner:
// 1 playing, 3 stalled, 4 moving again (and, just before 3, 7 or 8, clearing what showed), 7 stalled after
// the anchor's interruption, 8 the live ended.
#include <functional>
#include <memory>
#include <string>

#include "platform/ImageView.h"
#include "platform/MediaPlayer.h"

namespace ui {
class Timer;
}

namespace hv {

class ZVRtmpPlayView : public ui::ImageView {
 public:
  using PlayStateBlock = std::function<void(unsigned state)>;
  static constexpr double kCheckInterval = 2.0;
  static constexpr double kFirstReopenSeconds = 1;
  static constexpr double kLongestReopenSeconds = 30;
  // Commands from the chat room: an interruption shown once (the view's own), interrupted, closed, closed by force.
  static constexpr unsigned kCommandInterruptShown = 6, kCommandInterrupt = 7, kCommandClose = 8,
                            kCommandForceClose = 9;

  explicit ZVRtmpPlayView(const ui::Rect& frame = {});
  ~ZVRtmpPlayView() override;

  // Only rtmp and rtmps addresses open; any other counts as none.
  void doPlayRtmp(const std::string& url);
  void replay();
  void pause();
  // Done for good: the check ends and the stream stops.
  void stop();
  void setPlayStateBlock(PlayStateBlock block) { playStateBlock_ = std::move(block); }
  void chatRoomReceivePlayStateChange(unsigned command);

  unsigned chatRoomCommand() const { return chatRoomCommand_; }
  // 0 no progress seen yet, 1 progress since the last check, 2 none since.
  int playingState() const { return playingState_; }
  bool isHideErrorView() const { return isHideErrorView_; }
  const std::string& rtmpURL() const { return rtmpURL_; }
  bool hasPlayer() const { return player_ != nullptr; }
  // The wait before the stream is opened again after it stopped or failed.
  double reopenDelay() const { return reopenDelay_; }

  // The check the timer runs.
  void mediaPlayerCheckState();

  static bool isStreamAddress(const std::string& url);

 private:
  void makePlayer();
  void open();
  void mediaPlayerTimeChanged();
  void mediaPlayerStateChanged(ui::MediaPlayer::State state);
  void scheduleReopen();
  void showErrorView();
  void hideErrorView();
  void changePlayState(unsigned state);

  std::unique_ptr<ui::MediaPlayer> player_;
  std::string rtmpURL_;
  PlayStateBlock playStateBlock_;
  bool isHideErrorView_ = true;
  int playingState_ = 0;
  unsigned chatRoomCommand_ = 0;
  std::shared_ptr<ui::Timer> playerTimer_;
  std::shared_ptr<ui::Timer> reopenTimer_;
  double reopenDelay_ = kFirstReopenSeconds;
};

}  // namespace hv
