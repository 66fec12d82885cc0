#pragma once
// The length of what the recorder made.
#include <string>

namespace hvtest {

// The seconds an audio file decodes to; 0 when it does not decode.
double decodedSeconds(const std::string& path);

}  // namespace hvtest
