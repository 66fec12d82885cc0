#pragma once
// Collects the client's log lines while it lives.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hvtest {

class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<std::string> lines() const;
  // How many lines hold the text.
  std::size_t count(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace hvtest
