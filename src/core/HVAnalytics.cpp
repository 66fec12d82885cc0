/*
 * Hands out the process-wide client through one atomic pointer, falling back to a recorder built
 * on first use while that pointer is null.
 */
#include "core/HVAnalytics.h"

#include "core/HVRecordingAnalytics.h"

#include <atomic>

namespace hv {
namespace {

HVAnalytics& standIn() {
  static HVRecordingAnalytics recorder;
  return recorder;
}

std::atomic<HVAnalytics*>& installedAnalytics() {
  static std::atomic<HVAnalytics*> analytics{nullptr};
  return analytics;
}

}  // namespace

HVAnalytics& HVAnalytics::instance() {
  HVAnalytics* analytics = installedAnalytics().load(std::memory_order_acquire);
  return analytics ? *analytics : standIn();
}

// Release pairs with the acquire in instance(): a thread that sees the pointer also sees the
// client fully built.
void HVAnalytics::setInstance(HVAnalytics* analytics) { installedAnalytics().store(analytics, std::memory_order_release); }

}  // namespace hv
