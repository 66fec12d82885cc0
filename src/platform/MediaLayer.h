#pragma once
// What the platform asks of the media layer: clips, interface sounds, the microphone and the camera. The layer
// lives in a module of its own, loaded with the first of them, so a start that sounds, records and films nothing
// never maps the media libraries and the sound server's that they pull in.
#include <cstddef>
#include <functional>
#include <string>

class QImage;
class QObject;

namespace ui {

// One clip, a local file or an http(s) address. `ended` follows a clip played to its end, `failed` one that
// cannot be opened or decoded; each once per play, and neither after stop().
class MediaClip {
 public:
  virtual ~MediaClip() = default;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void release() = 0;  // stops and lets go of the source
  virtual bool isPlaying() const = 0;
  virtual double currentTime() const = 0;  // seconds
  virtual double duration() const = 0;     // seconds; 0 while unknown
  // Where playing goes on from; before the clip is open, where it starts.
  virtual void seek(double seconds) = 0;

  std::function<void()> ended;
  std::function<void(const std::string& error)> failed;
};

// AudioInput::start's reason when there is no input that records in the format asked.
inline constexpr const char* kNoAudioInput = "no audio input";

// The default input's interleaved 16-bit frames, on the main thread as they arrive.
class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // False with the reason when the input cannot be opened in that format.
  virtual bool start(int sampleRate, int channels, std::function<void(const char* data, std::size_t bytes)> frames,
                     std::string& error) = 0;
  virtual void stop() = 0;
};

// The system's first camera; frames and shots come on the main thread.
class CameraInput {
 public:
  virtual ~CameraInput() = default;
  virtual void start(std::function<void(const QImage&)> frame) = 0;
  virtual void stop() = 0;
  // The shot, or a null image when none could be taken.
  virtual void capture(std::function<void(const QImage&)> done) = 0;

  std::function<void()> didFail;
};

// The module's one entry point answers this table; every entry is set. What it makes is used only by the
// platform files that ask for it: each side of the module holds its own copy of these types' information.
struct MediaLayer {
  MediaClip* (*makeClip)(const std::string& source);
  // A sound effect owned by `parent`, played with playSoundEffect.
  QObject* (*makeSoundEffect)(QObject* parent, const std::string& path);
  void (*playSoundEffect)(QObject* effect);
  AudioInput* (*makeAudioInput)();
  CameraInput* (*makeCamera)();
  bool (*hasCamera)();
};
using MediaLayerEntry = const MediaLayer* (*)();
inline constexpr const char* kMediaLayerEntryName = "hv_media_layer";

// The loaded module's table, or nullptr when it did not load (said once in the log).
const MediaLayer* mediaLayer();

}  // namespace ui
