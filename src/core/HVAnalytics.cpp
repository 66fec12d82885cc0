#include "core/HVAnalytics.h"

#include "core/HVRecordingAnalytics.h"

#include <atomic>

namespace hv {
namespace {

HVAnalytics& standIn() {
  static HVRecordingAnalytics recorder;
  return recorder;
}

std::atomic<HVAnalytics*>& installed() {
  static std::atomic<HVAnalytics*> analytics{nullptr};
  return analytics;
}

}  // namespace

HVAnalytics& HVAnalytics::instance() {
  HVAnalytics* analytics = installed().load(std::memory_order_acquire);
  return analytics ? *analytics : standIn();
}

void HVAnalytics::setInstance(HVAnalytics* analytics) { installed().store(analytics, std::memory_order_release); }

}  // namespace hv
