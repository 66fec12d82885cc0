#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace ui {

// Plays one stream address at a time. Its time, its state and each decoded frame reach the callbacks on the
// main loop. Only what the stream does is reported: a stop or a new address asked for reports nothing, and
// nothing of the previous address arrives afterwards.
class MediaPlayer {
 public:
  // A stream played to its end counts as Stopped.
  enum class State { Idle, Opening, Buffering, Playing, Paused, Stopped, Error };
  using Factory = std::function<std::unique_ptr<MediaPlayer>()>;

  virtual ~MediaPlayer() = default;

  // The platform player, or what a test installed.
  static std::unique_ptr<MediaPlayer> create();
  // An empty factory puts the platform player back.
  static void setFactoryForTesting(Factory factory);

  // The address and its media options (":name=value") for the next play(); stops what plays.
  virtual void setMedia(const std::string& address, const std::vector<std::string>& options) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual State state() const = 0;
  // Opening, buffering or playing.
  bool isPlaying() const;

  std::function<void(double seconds)> timeChanged;
  std::function<void(State state)> stateChanged;
  std::function<void(const Image& frame)> frameDrawn;
};

}  // namespace ui
