/*
 * Stands in for a media player by counting the calls made to it and holding a state that the test
 * drives: play() gets no further than Opening until sendState() says so. The factory gives each
 * new player one shared list, in which the player records itself.
 */
#include "platform/testing/FakeMediaPlayer.h"

namespace ui::testing {

// registry_ is declared before index_, so the size is read from the member already filled; the
// first player gets slot 0.
FakeMediaPlayer::FakeMediaPlayer(Registry registry) : registry_(std::move(registry)), index_(registry_->size()) {
  registry_->push_back(this);
}

FakeMediaPlayer::~FakeMediaPlayer() {
  // The slot is nulled, not erased, because later players hold indexes into the same list.
  if (registry_) (*registry_)[index_] = nullptr;
}

void FakeMediaPlayer::setMedia(const std::string& newAddress, const std::vector<std::string>& newOptions) {
  stop();
  address = newAddress;
  options = newOptions;
}

void FakeMediaPlayer::play() {
  ++plays;
  state_ = State::Opening;
}

void FakeMediaPlayer::pause() {
  ++pauses;
  if (isPlaying()) state_ = State::Paused;
}

void FakeMediaPlayer::stop() {
  ++stops;
  state_ = State::Stopped;
}

void FakeMediaPlayer::sendState(State state) {
  state_ = state;
  if (stateChanged) stateChanged(state);
}

void FakeMediaPlayer::sendTime(double seconds) {
  if (timeChanged) timeChanged(seconds);
}

void FakeMediaPlayer::sendFrame(const Image& frame) {
  if (frameDrawn) frameDrawn(frame);
}

FakeMediaPlayers::FakeMediaPlayers() {
  MediaPlayer::setFactoryForTesting(
      [made = made_]() -> std::unique_ptr<MediaPlayer> { return std::make_unique<FakeMediaPlayer>(made); });
}

FakeMediaPlayers::~FakeMediaPlayers() { MediaPlayer::setFactoryForTesting({}); }

}  // namespace ui::testing
