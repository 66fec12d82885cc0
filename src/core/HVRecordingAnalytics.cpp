/*
 * Turns each analytics call into one record and passes it to record(), which logs it and keeps it
 * in memory under a single mutex, so both hold the same order.
 */
#include "core/HVRecordingAnalytics.h"

#include <fstream>

namespace hv {

void HVRecordingAnalytics::startSession(std::string_view appId, std::string_view channel) {
  // The app id takes the name's place, and the channel becomes a parameter.
  record({"session", std::string(appId), std::nullopt, {{"channel", channel}}});
}

void HVRecordingAnalytics::beginPage(std::string_view page) { record({"pageBegin", std::string(page), {}, {}}); }

void HVRecordingAnalytics::endPage(std::string_view page) { record({"pageEnd", std::string(page), {}, {}}); }

void HVRecordingAnalytics::event(std::string_view name, const std::optional<std::string>& label,
                                 const boost::json::object& parameters) {
  record({"event", std::string(name), label, parameters});
}

std::vector<HVRecordingAnalytics::Record> HVRecordingAnalytics::records() const {
  std::lock_guard lock(mutex_);
  return {records_.begin(), records_.end()};
}

// Empties the memory alone; lines already in the log file stay.
void HVRecordingAnalytics::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void HVRecordingAnalytics::setLogFile(std::optional<std::filesystem::path> file) {
  std::lock_guard lock(mutex_);
  logFile_ = std::move(file);
}

void HVRecordingAnalytics::record(Record entry) {
  std::lock_guard lock(mutex_);
  if (logFile_) {
    boost::json::object line{{"kind", entry.kind}, {"name", entry.name}, {"parameters", entry.parameters}};
    if (entry.label) line["label"] = *entry.label;
    // The stream is closed at the end of the statement, which flushes the line. If the file cannot
    // be opened the line is dropped silently, but the record is still kept.
    std::ofstream(*logFile_, std::ios::app) << boost::json::serialize(line) << '\n';
  }
  records_.push_back(std::move(entry));
  // Adding one at a time means one removal is enough: the 1001st record pushes out the first.
  if (records_.size() > kRecordsKept) records_.pop_front();
}

}  // namespace hv
