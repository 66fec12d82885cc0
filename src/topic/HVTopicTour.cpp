#include "topic/HVTopicTour.h"

#include "platform/testing/TourStops.h"

namespace hv {

void addTopicTourStops() {}

}  // namespace hv
