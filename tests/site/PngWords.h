#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sitetest {

// A PNG's sizes, lengths and checksums are four bytes, the most significant first.
inline std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace sitetest
