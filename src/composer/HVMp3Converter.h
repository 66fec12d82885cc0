#pragma once
#include <string>

namespace hv {

// Encodes a recorder's WAV file (16-bit stereo at 8 kHz, header skipped) to MP3 in fixed-size steps, never
// holding the recording whole. False with the reason when a file cannot be opened, the WAV is not the
// recorder's, or the encoder fails; the output may then be partial and is the caller's to remove.
bool convertToMp3(const std::string& wavPath, const std::string& mp3Path, std::string& error);

}  // namespace hv
