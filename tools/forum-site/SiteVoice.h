#pragma once
// Voice clips the site makes itself: short tones encoded as MP3.
#include <cstdint>
#include <string>

namespace forumsite {

class SiteVoice {
 public:
  // An MP3 clip of 0.5 to 1 second (by the seed), mono, 16 kHz.
  static std::string mp3Clip(std::uint32_t seed);
  static double secondsOf(std::uint32_t seed);
  // The site-relative address of a seed's clip.
  static std::string pathOf(std::uint32_t seed);
};

}  // namespace forumsite
