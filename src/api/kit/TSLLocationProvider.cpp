/*
 * Measures distances and passes a provider's events on to its handlers, holding back fixes too
 * near the last one passed. The two concrete providers post their answers to the main thread
 * instead of calling the handler from the start call. Each posted task holds a weak pointer to
 * alive_, so it does nothing once its provider is gone.
 */
#include "api/kit/TSLLocationProvider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/MainThread.h"

namespace hv {

// The haversine formula: one degree of latitude comes to about 111,195 metres.
double distanceBetween(const TSLLocationFix& a, const TSLLocationFix& b) {
  constexpr double kEarthRadius = 6371000;
  const auto radians = [](double degrees) { return degrees * std::numbers::pi / 180; };
  const double dLat = radians(b.lat - a.lat);
  const double dLng = radians(b.lng - a.lng);
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(radians(a.lat)) * std::cos(radians(b.lat)) * std::sin(dLng / 2) * std::sin(dLng / 2);
  // Rounding can lift h slightly above 1 for opposite points, where asin would give NaN.
  return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

void TSLLocationProvider::reportAuthorization(Authorization status) {
  const auto handler = handlers_.authorizationChanged;  // the handler may replace the handlers
  if (handler) handler(status);
}

void TSLLocationProvider::reportFix(const TSLLocationFix& fix) {
  if (!std::isfinite(fix.lng) || !std::isfinite(fix.lat)) return;
  // With the default filter of 0 no distance is smaller, so even a repeated position passes.
  if (lastReported_ && distanceBetween(*lastReported_, fix) < distanceFilter_) return;
  lastReported_ = fix;
  const auto handler = handlers_.updated;
  if (handler) handler(fix);
}

void TSLLocationProvider::reportFailure() {
  const auto handler = handlers_.failed;
  if (handler) handler();
}

TSLFixedLocationProvider::TSLFixedLocationProvider(TSLLocationFix position) : position_(position) {}

void TSLFixedLocationProvider::startUpdatingLocation() {
  updating_ = true;
  restartFilter();
  // Like a device, the first fix comes after the call; the position never moves, so none follows.
  MainThread::instance().post([this, alive = std::weak_ptr<bool>(alive_)] {
    // A stop made before this task runs clears updating_, and the fix is dropped.
    if (alive.lock() && updating_) reportFix(position_);
  });
}

void TSLFixedLocationProvider::stopUpdatingLocation() { updating_ = false; }

void TSLDeniedLocationProvider::startUpdatingLocation() {
  MainThread::instance().post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) reportAuthorization(Authorization::Denied);
  });
}

}  // namespace hv
