// Sixty seconds of the recorder's PCM (16-bit stereo at 8 kHz) to MP3 through the client's conversion, file to
// file, against a bare LAME loop over the same samples in memory with the same encoder settings.
#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "composer/HVMp3Converter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;
constexpr int kSeconds = 60;
// Sample frames, not shorts, handed to LAME per call; the output buffer in BM_BareLame is sized
// from it.
constexpr int kStep = 8192;

// A voice-like signal: two drifting tones and a little noise, the same each run.
std::vector<short> samples() {
  std::vector<short> pcm(static_cast<std::size_t>(kRate) * kSeconds * 2);
  std::uint32_t noise = 1;
  for (std::size_t frame = 0; frame < pcm.size() / 2; ++frame) {
    const double t = static_cast<double>(frame) / kRate;
    // Unsigned arithmetic wraps modulo 2^32, so the fixed seed of 1 gives the same sequence each
    // run.
    noise = noise * 1664525u + 1013904223u;
    // The top 12 bits of the noise run from 0 to 4095, so subtracting 2048 centres them on zero.
    // The sum stays within 6000 + 3000 + 2048 = 11048 either way, which fits a short without
    // clipping.
    const double value = 6000 * std::sin(2 * M_PI * (220 + 40 * std::sin(t)) * t) +
                         3000 * std::sin(2 * M_PI * 660 * t) + static_cast<double>(noise >> 20) - 2048;
    pcm[frame * 2] = pcm[frame * 2 + 1] = static_cast<short>(value);
  }
  return pcm;
}

// Shifts the value out low byte first, so the header comes out the same whatever the host's byte
// order.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The recording as the recorder leaves it: a 44-byte WAV header, then the samples.
fs::path recording(const std::vector<short>& pcm) {
  const auto path = fs::temp_directory_path() / "hv-bench-recording-60s.wav";
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * sizeof(short));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own eight-byte tag and length: 44 - 8 = 36, plus 480,000 frames
  // of 4 bytes, gives 1,920,036.
  putLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, 2, 2);
  putLittleEndian(out, kRate, 4);
  // Bytes per second: two channels of two bytes make 4 bytes a frame, so 32,000.
  putLittleEndian(out, kRate * 4, 4);
  putLittleEndian(out, 4, 2);
  putLittleEndian(out, 16, 2);
  out.write("data", 4);
  putLittleEndian(out, dataBytes, 4);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  // The stream's destructor flushes and closes the file on return, so the converter reads it
  // whole.
  return path;
}

void BM_RecorderMp3(benchmark::State& state) {
  const auto wav = recording(samples());
  const auto mp3 = fs::temp_directory_path() / "hv-bench-recording-60s.mp3";
  for (auto _ : state) {
    std::string error;
    if (!hv::convertToMp3(wav.string(), mp3.string(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  // Must come before the removal below; the size is that of the last iteration's output.
  state.counters["mp3_bytes"] = static_cast<double>(fs::file_size(mp3));
  fs::remove(wav);
  fs::remove(mp3);
}
BENCHMARK(BM_RecorderMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

struct LameClose {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

void BM_BareLame(benchmark::State& state) {
  const auto pcm = samples();
  const int frames = static_cast<int>(pcm.size() / 2);
  // LAME's documented worst case for one call, 1.25 times the samples plus 7200: 17,440 bytes
  // here. Each call overwrites the last one's output, as only the byte count is kept.
  std::vector<unsigned char> mp3(static_cast<std::size_t>(kStep) * 5 / 4 + 7200);
  std::size_t total = 0;
  for (auto _ : state) {
    // A new encoder for each pass, because the flush ends its stream; its set-up and closing are
    // therefore timed too.
    std::unique_ptr<lame_global_flags, LameClose> lame(lame_init());
    lame_set_in_samplerate(lame.get(), kRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_VBR(lame.get(), vbr_default);
    lame_init_params(lame.get());
    total = 0;
    // Counts in frames, hence the doubled offset into the interleaved samples. The 480,000 frames
    // take 58 full steps and a last one of 4,864.
    for (int at = 0; at < frames; at += kStep) {
      const int count = std::min(kStep, frames - at);
      const int bytes = lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(pcm.data()) + at * 2, count,
                                                       mp3.data(), static_cast<int>(mp3.size()));
      // LAME reports errors as negative values; clamping keeps them from wrapping to huge sizes in
      // the unsigned total.
      total += static_cast<std::size_t>(std::max(bytes, 0));
    }
    total += static_cast<std::size_t>(
        std::max(lame_encode_flush(lame.get(), mp3.data(), static_cast<int>(mp3.size())), 0));
    benchmark::DoNotOptimize(total);
  }
  state.counters["mp3_bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_BareLame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // UseRealTime appends "/real_time" to the reported names, so the pair has to carry it.
  return hvbench::runWithRatios(argc, argv, {{"BM_RecorderMp3/real_time", "BM_BareLame/real_time"}});
}
