#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/MediaPlayer.h"

// A player for tests where no stream runs: it keeps what it was asked and reports what the test makes the
// stream do, at once, as the real one does on the main loop.
namespace ui::testing {

class FakeMediaPlayer : public MediaPlayer {
 public:
  using Registry = std::shared_ptr<std::vector<FakeMediaPlayer*>>;
  FakeMediaPlayer() = default;
  // Listed in the registry until it is released.
  explicit FakeMediaPlayer(Registry registry);
  ~FakeMediaPlayer() override;
  FakeMediaPlayer(const FakeMediaPlayer&) = delete;
  FakeMediaPlayer& operator=(const FakeMediaPlayer&) = delete;

  void setMedia(const std::string& address, const std::vector<std::string>& options) override;
  void play() override;
  void pause() override;
  void stop() override;
  State state() const override { return state_; }

  // What the stream does.
  void sendState(State state);
  void sendTime(double seconds);
  void sendFrame(const Image& frame);

  std::string address;
  std::vector<std::string> options;
  int plays = 0, pauses = 0, stops = 0;

 private:
  State state_ = State::Idle;
  Registry registry_;
  std::size_t index_ = 0;
};

// While it lives, every player made is a fake, listed here newest last (a released one stays listed as null).
class FakeMediaPlayers {
 public:
  FakeMediaPlayers();
  ~FakeMediaPlayers();
  FakeMediaPlayers(const FakeMediaPlayers&) = delete;
  FakeMediaPlayers& operator=(const FakeMediaPlayers&) = delete;

  std::size_t count() const { return made_->size(); }
  FakeMediaPlayer* last() const { return made_->empty() ? nullptr : made_->back(); }

 private:
  FakeMediaPlayer::Registry made_ = std::make_shared<std::vector<FakeMediaPlayer*>>();
};

}  // namespace ui::testing
