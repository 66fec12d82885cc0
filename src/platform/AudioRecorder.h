#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace ui {

// Records 16-bit stereo PCM at 8 kHz into a WAV file on the main thread. The level is the mean power of the
// last block of samples in dB full scale (-160 for silence); the time comes from the frames written.
// The platform recorder reads the default input; a test source plays a WAV file of that format on the
// animation clock (setSourceFileForTesting), as a microphone would.
class AudioRecorder {
 public:
  static constexpr int kSampleRate = 8000;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerFrame = 4;
  static constexpr std::size_t kHeaderBytes = 44;
  static constexpr double kSilence = -160;

  // A recorder writing to path; nothing is opened until record().
  static std::unique_ptr<AudioRecorder> create(const std::string& path);
  // Every later recorder plays this WAV file instead of the input; an empty path puts the input back.
  static void setSourceFileForTesting(const std::string& wavPath);

  virtual ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // Opens the file and starts; false with error() when the file or the input cannot be opened, and
  // hasNoInput() when there is no input to record from.
  bool record();
  bool hasNoInput() const { return noInput_; }
  // Stops and completes the file's header. Safe to call twice.
  void stop();
  bool isRecording() const { return recording_; }
  double currentTime() const;
  double averagePower() const { return power_; }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 protected:
  explicit AudioRecorder(std::string path);
  virtual bool startSource(std::string& error) = 0;
  // For startSource: there is nothing to record from.
  bool noInput(std::string& error);
  virtual void stopSource() = 0;
  // Interleaved 16-bit little-endian frames as they arrive.
  void write(const char* data, std::size_t bytes);

 private:
  void writeHeader();

  std::string path_;
  std::ofstream file_;
  std::uint64_t frames_ = 0;
  double power_ = kSilence;
  std::string error_;
  bool recording_ = false;
  bool noInput_ = false;
  std::string partial_;  // an odd tail waiting for the rest of its frame
};

// The PCM frames of a 16-bit stereo 8 kHz WAV file, or an error text for anything else.
struct WavPcm {
  std::string frames;
  std::string error;
};
WavPcm readWavPcm(const std::string& path);

}  // namespace ui
