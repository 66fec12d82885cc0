#pragma once
#include <filesystem>

namespace hvtest {

// A 16-bit stereo 8 kHz WAV of the given length: a square tone at the amplitude (0 is silence, 1 full scale).
void writeTestWav(const std::filesystem::path& path, double seconds, double amplitude);

}  // namespace hvtest
