/*
 * Turns a recorder's WAV into an MP3 by passing fixed-size blocks of samples through LAME, whose
 * functions come from a library opened at run time. convertToMp3 checks the header before it opens
 * the output, so a rejected recording leaves an MP3 already at that path untouched. The output is
 * opened before the encoder starts, so an encoder that cannot start leaves an empty file behind.
 */
#include "composer/HVMp3Converter.h"

#include <lame/lame.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "core/OnDemandLibrary.h"

namespace hv {

namespace {

constexpr int kSampleRate = 8000;
constexpr std::size_t kHeaderBytes = 44;
constexpr int kFramesPerStep = 8192;

// Expanded twice, into the members of Mp3EncoderCalls and into their lookup, so a LAME function
// called through lame() has to be listed here.
#define HV_LAME_CALLS(X) \
  X(lame_close) X(lame_encode_buffer_interleaved) X(lame_encode_flush) X(lame_init) X(lame_init_params) \
  X(lame_set_VBR) X(lame_set_in_samplerate) X(lame_set_num_channels)

struct Mp3EncoderCalls {
  HV_LAME_CALLS(HV_ON_DEMAND_MEMBER)
};

// Opened with the first recording converted; nullptr when the library is missing.
const Mp3EncoderCalls* mp3EncoderCalls() {
  // Set up once per process, and a failure is kept as well: after a missing library, later
  // conversions get nullptr without another try. The library is static so that it stays open as
  // long as the table pointing into it.
  static const Mp3EncoderCalls* const calls = []() -> const Mp3EncoderCalls* {
    static OnDemandLibrary library(HV_LAME_LIBRARY);
    static Mp3EncoderCalls table;
    return library.isOpen() HV_LAME_CALLS(HV_ON_DEMAND_RESOLVE) ? &table : nullptr;
  }();
  return calls;
}

// Only called once mp3EncoderCalls() answered.
const Mp3EncoderCalls& lame() { return *mp3EncoderCalls(); }

struct LameDeleter {
  // unique_ptr skips its deleter for a null pointer, so lame() is not reached here when the
  // library is missing.
  void operator()(lame_global_flags* flags) const { lame().lame_close(flags); }
};

// Requires "data" right at byte 36, so a WAV with an extra chunk before its samples is refused.
// The numbers are copied in the machine's own byte order, which has to be little-endian as in the
// file.
bool isRecorderWav(const char* header) {
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
  std::memcpy(&channels, header + 22, 2);
  std::memcpy(&rate, header + 24, 4);
  std::memcpy(&bits, header + 34, 2);
  return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0 &&
         std::memcmp(header + 36, "data", 4) == 0 && channels == 2 && rate == kSampleRate && bits == 16;
}

}  // namespace

bool convertToMp3(const std::string& wavPath, const std::string& mp3Path, std::string& error) {
  std::ifstream in(wavPath, std::ios::binary);
  char header[kHeaderBytes];
  if (!in || !in.read(header, kHeaderBytes) || !isRecorderWav(header)) {
    error = "the recording cannot be read";
    return false;
  }
  std::ofstream out(mp3Path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + mp3Path;
    return false;
  }
  std::unique_ptr<lame_global_flags, LameDeleter> encoder(mp3EncoderCalls() ? lame().lame_init() : nullptr);
  if (!encoder || lame().lame_set_in_samplerate(encoder.get(), kSampleRate) < 0 ||
      lame().lame_set_num_channels(encoder.get(), 2) < 0 || lame().lame_set_VBR(encoder.get(), vbr_default) < 0 ||
      lame().lame_init_params(encoder.get()) < 0) {
    error = "the encoder could not start";
    return false;
  }
  std::vector<short> pcm(static_cast<std::size_t>(kFramesPerStep) * 2);
  // The encoder's own worst case for a step: 1.25 bytes a sample and 7200 more.
  std::vector<unsigned char> mp3(static_cast<std::size_t>(kFramesPerStep) * 5 / 4 + 7200);
  for (;;) {
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(short)));
    // A stereo frame is 4 bytes. A last read of 10002 bytes gives 2500 frames and drops the 2 left
    // over; the read after it gives 0 frames, which flushes the encoder and ends the loop.
    const int frames = static_cast<int>(in.gcount() / 4);
    const int bytes = frames > 0 ? lame().lame_encode_buffer_interleaved(encoder.get(), pcm.data(), frames,
                                                                         mp3.data(), static_cast<int>(mp3.size()))
                                 : lame().lame_encode_flush(encoder.get(), mp3.data(), static_cast<int>(mp3.size()));
    if (bytes < 0) {
      error = "the encoder failed (" + std::to_string(bytes) + ")";
      return false;
    }
    out.write(reinterpret_cast<const char*>(mp3.data()), bytes);
    if (!out) {
      error = "cannot write " + mp3Path;
      return false;
    }
    if (frames == 0) break;
  }
  // Closing writes out what the stream still buffers, so a full disk may show only here.
  out.close();
  if (!out) {
    error = "cannot write " + mp3Path;
    return false;
  }
  return true;
}

}  // namespace hv
