#pragma once
#include "core/HVAnalytics.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <vector>

namespace hv {

// Stand-in for the analytics service: keeps the latest calls in memory (the run's whole history
// would grow without end) and, when given a log file, appends each as one JSON line.
class HVRecordingAnalytics : public HVAnalytics {
 public:
  struct Record {
    std::string kind;  // "session", "pageBegin", "pageEnd" or "event"
    std::string name;
    std::optional<std::string> label;
    boost::json::object parameters;
  };

  void startSession(std::string_view appId, std::string_view channel) override;
  void beginPage(std::string_view page) override;
  void endPage(std::string_view page) override;
  void event(std::string_view name, const std::optional<std::string>& label,
             const boost::json::object& parameters) override;

  static constexpr std::size_t kRecordsKept = 1000;

  // The latest calls, oldest first, at most kRecordsKept.
  std::vector<Record> records() const;
  void clear();
  void setLogFile(std::optional<std::filesystem::path> file);

 private:
  void record(Record entry);

  mutable std::mutex mutex_;
  std::deque<Record> records_;
  std::optional<std::filesystem::path> logFile_;
};

}  // namespace hv
