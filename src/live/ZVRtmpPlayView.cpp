/*
 * Opens a live stream in a media player, draws its frames into the view itself and turns missing
 * progress into play states for the owner. Progress reports set a mark that a repeating timer
 * takes back; if the mark is still missing at the next check, the stream has stalled. A stopped or
 * failed stream waits and then goes through the same replay as a fresh start. States reach the
 * owner's block as tasks posted to the main thread.
 */
#include "live/ZVRtmpPlayView.h"

#include <QPointer>
#include <algorithm>

#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/MainThread.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "widgets/HVAlertView.h"

namespace hv {
namespace {

// The server reads a live stream's flag as an option of the media: as a suffix of the address the way the
// flag is often written (" live=1"), it becomes part of the stream's name and nothing plays.
const std::vector<std::string>& zvRtmpPlayOptions() {
  static const std::vector<std::string> options{":avio-options={rtmp_live=live}"};
  return options;
}

}  // namespace

ZVRtmpPlayView::ZVRtmpPlayView(const ui::Rect& frame) : ui::ImageView(frame) {
  setContentMode(ui::ContentMode::ScaleAspectFill);
  setClipsToBounds(true);
  // The check runs from construction, before a stream is set. It does nothing while playingState_
  // is 0, so a stream that has yet to show progress is not reported as stalled.
  playerTimer_ = ui::Timer::scheduledTimerWithTimeInterval(kCheckInterval, true, [self = QPointer(this)](ui::Timer&) {
    if (self) self->mediaPlayerCheckState();
  });
}

ZVRtmpPlayView::~ZVRtmpPlayView() {
  if (playerTimer_) playerTimer_->invalidate();
  if (reopenTimer_) reopenTimer_->invalidate();
  HVNotificationCenter::removeObserver(this);
}

bool ZVRtmpPlayView::isStreamAddress(const std::string& url) {
  const auto scheme = url.substr(0, url.find("://"));
  return (scheme == "rtmp" || scheme == "rtmps") && url.size() > scheme.size() + 3 &&
         url.find_first_of(" \t\r\n") == std::string::npos;
}

void ZVRtmpPlayView::doPlayRtmp(const std::string& url) {
  rtmpURL_ = url;
  replay();
}

void ZVRtmpPlayView::replay() {
  if (!isStreamAddress(rtmpURL_)) return;
  // The player and the two app observers are made once, on the first address that passes.
  if (!player_) makePlayer();
  if (reopenTimer_) reopenTimer_->invalidate();
  pause();
  player_->setMedia(rtmpURL_, zvRtmpPlayOptions());
  player_->play();
}

void ZVRtmpPlayView::makePlayer() {
  player_ = ui::MediaPlayer::create();
  // The player lives and dies with this view, and reports nothing once it is gone.
  player_->timeChanged = [this](double) { mediaPlayerTimeChanged(); };
  player_->stateChanged = [this](ui::MediaPlayer::State state) { mediaPlayerStateChanged(state); };
  player_->frameDrawn = [this](const ui::Image& frame) { setImage(frame); };
  HVNotificationCenter::addObserver(this, ui::Application::kWillResignActiveNotification,
                                    [this](const HVNotification&) { pause(); });
  HVNotificationCenter::addObserver(this, ui::Application::kDidBecomeActiveNotification,
                                    [this](const HVNotification&) { replay(); });
}

void ZVRtmpPlayView::pause() {
  // A waiting reopen must go too, or its timer would start the stream again during the pause.
  if (reopenTimer_) reopenTimer_->invalidate();
  if (player_ && player_->isPlaying()) player_->stop();
}

void ZVRtmpPlayView::stop() {
  if (playerTimer_) playerTimer_->invalidate();
  // Cleared before the pause because scheduleReopen takes a null timer as finished; a Stopped
  // report caused by the pause then starts no reopen.
  playerTimer_.reset();
  pause();
}

void ZVRtmpPlayView::mediaPlayerTimeChanged() { playingState_ = 1; }

void ZVRtmpPlayView::mediaPlayerStateChanged(ui::MediaPlayer::State state) {
  using State = ui::MediaPlayer::State;
  if (state == State::Playing) {
    reopenDelay_ = kFirstReopenSeconds;
    changePlayState(1);
  } else if (state == State::Stopped || state == State::Error) {
    scheduleReopen();
  }
}

// A stream that ended or failed opens again, after a wait that doubles up to half a minute until it plays.
void ZVRtmpPlayView::scheduleReopen() {
  if (!playerTimer_) return;
  const double wait = reopenDelay_;
  // Failures in a row wait 1, 2, 4, 8, 16 and then 30 seconds; Playing sets the wait back to 1.
  reopenDelay_ = std::min(reopenDelay_ * 2, kLongestReopenSeconds);
  if (reopenTimer_) reopenTimer_->invalidate();
  reopenTimer_ = ui::Timer::scheduledTimerWithTimeInterval(wait, false, [self = QPointer(this)](ui::Timer&) {
    if (self) self->replay();
  });
}

// A stall shows between two and four seconds after the last progress: with checks at 4, 6 and 8,
// progress at 4.1 is taken back at 6 and reported at 8.
void ZVRtmpPlayView::mediaPlayerCheckState() {
  if (playingState_ == 1) {
    playingState_ = 2;
    if (!isHideErrorView_) hideErrorView();
  } else if (playingState_ == 2 && isHideErrorView_) {
    showErrorView();
  }
}

void ZVRtmpPlayView::showErrorView() {
  isHideErrorView_ = false;
  changePlayState(4);
  if (chatRoomCommand_ == kCommandInterrupt) {
    changePlayState(7);
    // The interruption is used up here, so a later stall without a new command reports 3.
    chatRoomCommand_ = kCommandInterruptShown;
  } else if (chatRoomCommand_ == kCommandClose || chatRoomCommand_ == kCommandForceClose) {
    changePlayState(8);
  } else {
    changePlayState(3);
  }
}

void ZVRtmpPlayView::hideErrorView() {
  isHideErrorView_ = true;
  changePlayState(4);
}

void ZVRtmpPlayView::chatRoomReceivePlayStateChange(unsigned command) {
  chatRoomCommand_ = command;
  if (command == kCommandClose) {
    if (playingState_ == 2) {
      changePlayState(8);
    } else if (playingState_ == 1) {
      // The stream still moves, so only a notice appears; the stored command turns the next stall
      // into 8.
      MainThread::instance().post([] { HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("ZV_LiveShow_live_end"), 2); });
    }
  } else if (command == kCommandForceClose) {
    if (player_) player_->pause();
    changePlayState(8);
  }
}

void ZVRtmpPlayView::changePlayState(unsigned state) {
  MainThread::instance().post([self = QPointer(this), state] {
    if (self && self->playStateBlock_) self->playStateBlock_(state);
  });
}

}  // namespace hv
