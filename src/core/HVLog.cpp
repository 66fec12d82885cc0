/*
 * Builds the prefixed line before locking, then writes it to std::clog and to the sink under one
 * non-recursive mutex, so a sink must not itself log or replace the sink.
 */
#include "core/HVLog.h"

#include <iostream>
#include <mutex>

namespace hv {
namespace {

std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

HVLog::Sink& sink() {
  static HVLog::Sink installed;
  return installed;
}

}  // namespace

void HVLog::line(std::string_view text) {
  std::string whole = "hvforum: ";
  whole += text;
  std::lock_guard lock(logMutex());
  std::clog << whole << '\n';
  if (sink()) sink()(whole);
}

void HVLog::setSinkForTesting(Sink newSink) {
  std::lock_guard lock(logMutex());
  sink() = std::move(newSink);
}

}  // namespace hv
