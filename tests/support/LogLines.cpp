/*
 * Registers a sink with the log for the object's lifetime and gathers the lines in memory. A mutex
 * guards them, so that lines may arrive from other threads while a test reads or counts.
 */
#include "support/LogLines.h"

#include "core/HVLog.h"

#include <algorithm>

namespace hvtest {

LogLines::LogLines() {
  hv::HVLog::setSinkForTesting([this](const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

// The sink captures this, so it has to be taken away before the members go.
LogLines::~LogLines() { hv::HVLog::setSinkForTesting(nullptr); }

std::vector<std::string> LogLines::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t LogLines::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace hvtest
