/*
 * Records PCM frames into a WAV file while a source runs. record() writes a header for zero frames
 * and starts the source, which pushes blocks into write(); that stores whole frames and updates
 * the count and the level. stop() ends the source and writes the header again with the final
 * count. The source is either the media layer's audio input or a WAV file fed by a timer.
 */
#include "platform/AudioRecorder.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/MediaLayer.h"
#include "platform/Timer.h"

namespace ui {

namespace {

std::string& sourceFile() {
  static std::string path;
  return path;
}

// Lowest byte first: 8000 is 0x1F40, so four bytes come out as 40 1F 00 00.
void putLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The caller makes sure that all the bytes exist. The unsigned cast keeps bytes from 0x80 up from
// spreading their sign into the higher bits.
std::uint32_t getLE(const std::string& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

// The microphone through the media layer: its blocks are written as they are read.
class InputRecorder : public AudioRecorder {
 public:
  explicit InputRecorder(std::string path) : AudioRecorder(std::move(path)) {}
  // Each subclass stops in its own destructor: once the base destructor runs, its stopSource() can
  // no longer be called.
  ~InputRecorder() override { stop(); }

 protected:
  bool startSource(std::string& error) override {
    const MediaLayer* layer = mediaLayer();
    if (!layer) return noInput(error);
    input_.reset(layer->makeAudioInput());
    const bool started = input_->start(
        kSampleRate, kChannels, [this](const char* data, std::size_t bytes) { write(data, bytes); }, error);
    if (!started) input_.reset();
    // This one error text also sets the flag behind hasNoInput(); other start failures leave only
    // their text.
    if (!started && error == kNoAudioInput) return noInput(error);
    return started;
  }
  void stopSource() override {
    if (!input_) return;
    input_->stop();
    input_.reset();
  }

 private:
  std::unique_ptr<AudioInput> input_;
};

// A WAV file played into the recorder in real-time-sized blocks as the animation clock moves.
class FileSourceRecorder : public AudioRecorder {
 public:
  FileSourceRecorder(std::string path, std::string wav) : AudioRecorder(std::move(path)), wav_(std::move(wav)) {}
  ~FileSourceRecorder() override { stop(); }

 protected:
  bool startSource(std::string& error) override {
    // The file stands in for the microphone: without it there is none.
    std::error_code missing;
    if (!std::filesystem::exists(wav_, missing)) return noInput(error);
    auto pcm = readWavPcm(wav_);
    if (!pcm.error.empty()) {
      error = pcm.error;
      return false;
    }
    frames_ = std::move(pcm.frames);
    sent_ = 0;
    start_ = AnimationClock::shared().now();
    timer_ = Timer::scheduledTimerWithTimeInterval(0.05, true, [this](Timer&) { feed(); });
    return true;
  }
  void stopSource() override {
    if (timer_) timer_->invalidate();
    timer_.reset();
  }

 private:
  void feed() {
    const double elapsed = AnimationClock::shared().now() - start_;
    // The amount due is counted from the start, not per tick, so a late tick catches up. After
    // 0.05 s it is 400 frames or 1600 bytes; casting before the multiplication keeps it on a frame
    // boundary.
    const auto due = std::min(frames_.size(), static_cast<std::size_t>(elapsed * kSampleRate) * kBytesPerFrame);
    if (due > sent_) write(frames_.data() + sent_, due - sent_);
    sent_ = std::max(sent_, due);
  }

  std::string wav_;
  std::string frames_;
  std::size_t sent_ = 0;
  double start_ = 0;
  std::shared_ptr<Timer> timer_;
};

}  // namespace

// Reads the whole file and walks its chunks, skipping unknown ones, until the samples; the format
// chunk must come before them.
WavPcm readWavPcm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, "cannot open " + path};
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return {{}, "not a WAV file"};
  }
  bool formatOk = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = getLE(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, whatever
    // size the chunk claims.
    if (size > bytes.size() - body) return {{}, "a WAV chunk runs past the file's end"};
    if (id == "fmt " && size >= 16) {
      formatOk = getLE(bytes, body, 2) == 1 && getLE(bytes, body + 2, 2) == AudioRecorder::kChannels &&
                 getLE(bytes, body + 4, 4) == AudioRecorder::kSampleRate && getLE(bytes, body + 14, 2) == 16;
      if (!formatOk) return {{}, "the WAV file is not 16-bit stereo PCM at 8 kHz"};
    } else if (id == "data") {
      if (!formatOk) return {{}, "the WAV file has no format before its samples"};
      // A cut last frame is dropped: 4003 bytes of samples give 4000.
      return {bytes.substr(body, size - size % AudioRecorder::kBytesPerFrame), {}};
    }
    // RIFF pads chunks to an even length: a 5-byte chunk at 12 has its body at 20, and the next
    // chunk starts at 26.
    at = body + size + (size & 1);
  }
  return {{}, "the WAV file has no samples"};
}

std::unique_ptr<AudioRecorder> AudioRecorder::create(const std::string& path) {
  if (!sourceFile().empty()) return std::make_unique<FileSourceRecorder>(path, sourceFile());
  return std::make_unique<InputRecorder>(path);
}

void AudioRecorder::setSourceFileForTesting(const std::string& wavPath) { sourceFile() = wavPath; }

AudioRecorder::AudioRecorder(std::string path) : path_(std::move(path)) {}

AudioRecorder::~AudioRecorder() = default;

// Returns false so that startSource can return the call directly.
bool AudioRecorder::noInput(std::string& error) {
  noInput_ = true;
  error = kNoAudioInput;
  return false;
}

bool AudioRecorder::record() {
  if (recording_) return true;
  // Everything from an earlier recording is reset, so the same object can record again; the file
  // is then overwritten.
  error_.clear();
  noInput_ = false;
  frames_ = 0;
  power_ = kSilence;
  partial_.clear();
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_) {
    error_ = "cannot write " + path_;
    return false;
  }
  // Holds the header's place ahead of the samples; its sizes stay zero until stop().
  writeHeader();
  if (!startSource(error_)) {
    file_.close();
    return false;
  }
  // Set only after the source has started, so blocks delivered during startSource are dropped by
  // write().
  recording_ = true;
  return true;
}

void AudioRecorder::stop() {
  if (!recording_) return;
  // Cleared before the source stops, so a block handed over while it shuts down is not written and
  // the count stays final for the header.
  recording_ = false;
  stopSource();
  // The header has a fixed length, so writing it again at the start leaves the samples untouched.
  file_.seekp(0);
  writeHeader();
  file_.close();
}

double AudioRecorder::currentTime() const { return static_cast<double>(frames_) / kSampleRate; }

void AudioRecorder::write(const char* data, std::size_t bytes) {
  if (!recording_ || bytes == 0) return;
  // Blocks may split a frame: of 6 bytes, 4 are written and 2 wait for the next block.
  partial_.append(data, bytes);
  const std::size_t whole = partial_.size() - partial_.size() % kBytesPerFrame;
  if (whole == 0) return;
  file_.write(partial_.data(), static_cast<std::streamsize>(whole));
  // The level reads the first channel, as a meter on channel 0 does.
  double sum = 0;
  const std::size_t count = whole / kBytesPerFrame;
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t sample;
    std::memcpy(&sample, partial_.data() + i * kBytesPerFrame, sizeof sample);
    const double x = sample / 32767.0;  // full scale reads 0 dB
    sum += x * x;
  }
  const double mean = sum / static_cast<double>(count);
  // Zero power is caught before the logarithm. A steady half-scale signal has mean 0.25 and reads
  // about -6 dB; the cap at 0 matters for -32768, which lies just beyond full scale.
  power_ = mean > 0 ? std::max(kSilence, std::min(0.0, 10 * std::log10(mean))) : kSilence;
  frames_ += count;
  partial_.erase(0, whole);
}

void AudioRecorder::writeHeader() {
  const auto dataBytes = static_cast<std::uint32_t>(frames_ * kBytesPerFrame);
  std::string header = "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36. One second is 8000 frames,
  // so 32000 data bytes and a size of 32036.
  putLE(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  putLE(header, 16, 4);
  putLE(header, 1, 2);
  putLE(header, kChannels, 2);
  putLE(header, kSampleRate, 4);
  putLE(header, kSampleRate * kBytesPerFrame, 4);
  putLE(header, kBytesPerFrame, 2);
  putLE(header, 16, 2);
  header += "data";
  putLE(header, dataBytes, 4);
  file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

}  // namespace ui
