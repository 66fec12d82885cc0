#pragma once
#include <filesystem>

namespace ui::testing {

// A 16-bit stereo 8 kHz WAV of the given length, what the recorder's test source plays: a square tone at the
// amplitude (0 is silence, 1 full scale).
void writeTestWav(const std::filesystem::path& path, double seconds, double amplitude);

}  // namespace ui::testing
