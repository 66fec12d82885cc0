#pragma once
// Which shared libraries this process has mapped: features open theirs on first use.
#include <fstream>
#include <string>

namespace hvtest {

// Whether a library whose file name holds `name` is mapped into this process.
inline bool isMapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace hvtest
