/*
 * Collects the registered tour stops in one process-wide list and hands them out sorted.
 */
#include "platform/testing/TourStops.h"

#include <algorithm>

namespace ui::testing {

TourStops& TourStops::shared() {
  static TourStops stops;
  return stops;
}

void TourStops::add(int order, std::string name, std::function<void(TourContext&)> run) {
  stops_.push_back({order, std::move(name), std::move(run)});
}

std::vector<TourStop> TourStops::stops() const {
  // Sorting a copy leaves stops_ as added, and the stable sort keeps that order among equals.
  auto sorted = stops_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TourStop& a, const TourStop& b) { return a.order < b.order; });
  return sorted;
}

}  // namespace ui::testing
