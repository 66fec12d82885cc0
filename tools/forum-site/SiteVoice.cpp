/*
 * Generates short sine tones from a seed, encodes them as MP3 with LAME and keeps each finished
 * clip in memory.
 */
#include "SiteVoice.h"

#include <lame/lame.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace forumsite {

namespace {

constexpr int kRate = 16000;

std::string encode(const std::vector<short>& pcm) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  lame_set_in_samplerate(lame.get(), kRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 32);
  if (lame_init_params(lame.get()) < 0) return {};
  // Follows LAME's worst-case rule of 1.25 bytes per sample plus 7200, leaving room for the flush
  // below.
  std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200);
  const int written = lame_encode_buffer(lame.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()), out.data(),
                                         static_cast<int>(out.size()));
  if (written < 0) return {};
  // LAME holds back samples until a frame is full; without the flush the end of the tone would be
  // lost.
  const int flushed = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
  return std::string(reinterpret_cast<const char*>(out.data()),
                     static_cast<std::size_t>(written + std::max(flushed, 0)));
}

}  // namespace

double SiteVoice::secondsOf(std::uint32_t seed) { return 0.5 + static_cast<double>(seed % 6) / 10.0; }

std::string SiteVoice::mp3Clip(std::uint32_t seed) {
  static std::mutex mutex;
  static std::map<std::uint32_t, std::string> made;
  // Held while encoding too, so simultaneous requests for one seed encode it once.
  std::lock_guard lock(mutex);
  if (auto found = made.find(seed); found != made.end()) return found->second;
  const auto samples = static_cast<std::size_t>(secondsOf(seed) * kRate);
  // Seed 7 gives 440 Hz for 0.6 seconds.
  const double frequency = 330.0 + 55.0 * (seed % 5);
  std::vector<short> pcm(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    // Ramps over 400 samples, 25 ms, at both ends, because an abrupt start or stop would click.
    const double fade = std::min(1.0, std::min(i, samples - i) / 400.0);
    pcm[i] =
        static_cast<short>(9000 * fade * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / kRate));
  }
  return made[seed] = encode(pcm);
}

std::string SiteVoice::pathOf(std::uint32_t seed) { return "/forum-site/voice/" + std::to_string(seed) + ".mp3"; }

}  // namespace forumsite
