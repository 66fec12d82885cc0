/*
 * Builds the samples in memory first, because the header that goes before them states their size
 * in bytes.
 */
#include "platform/testing/TestWav.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace ui::testing {

void writeTestWav(const std::filesystem::path& path, double seconds, double amplitude) {
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i) {
    // Eight frames up and eight down make a period of 16, which at 8000 frames a second is a 500
    // Hz tone.
    const auto sample = static_cast<std::int16_t>(amplitude * 32767 * (i % 16 < 8 ? 1 : -1));
    for (int channel = 0; channel < 2; ++channel) data.append(reinterpret_cast<const char*>(&sample), 2);
  }
  // Writes the low byte first, as WAV requires: 8000 in four bytes becomes 0x40, 0x1F, 0, 0.
  auto le = [](std::uint32_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
  };
  // 36 is the header's length after the RIFF size field, and 32000 is 8000 frames of 4 bytes each.
  std::ofstream(path, std::ios::binary) << "RIFF" << le(36 + static_cast<std::uint32_t>(data.size()), 4) << "WAVEfmt "
                                        << le(16, 4) << le(1, 2) << le(2, 2) << le(8000, 4) << le(32000, 4) << le(4, 2)
                                        << le(16, 2) << "data" << le(static_cast<std::uint32_t>(data.size()), 4) << data;
}

}  // namespace ui::testing
