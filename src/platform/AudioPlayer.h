#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ui {

// Plays one clip, a local file or an http(s) address, on the main thread. `ended` follows a clip played to
// its end; `failed` a clip that cannot be opened or decoded, with the reason. Neither runs after stop().
class AudioPlayer {
 public:
  using Factory = std::function<std::unique_ptr<AudioPlayer>(const std::string& source)>;

  virtual ~AudioPlayer() = default;

  // The platform player, or what a test installed.
  static std::unique_ptr<AudioPlayer> create(const std::string& source);
  // An empty factory puts the platform player back.
  static void setFactoryForTesting(Factory factory);

  virtual void play() = 0;
  virtual void stop() = 0;
  // Stops and lets go of the source, so nothing reads it once this returns. Only destruction may follow.
  virtual void release() { stop(); }
  virtual bool isPlaying() const = 0;
  virtual double currentTime() const = 0;  // seconds
  virtual double duration() const = 0;     // seconds; 0 while unknown
  // Where playing goes on from; before the clip is open, where it starts.
  virtual void setCurrentTime(double /*seconds*/) {}

  std::function<void()> ended;
  std::function<void(const std::string& error)> failed;
};

}  // namespace ui
