#pragma once
#include "api/HVHeartModel.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>

namespace hv {

// The forum heartbeat: what is new for the user. Stateless and synchronous: run it on the queue.
class HVHeartService {
 public:
  boost::json::object requestHeartInfo();
  std::shared_ptr<HVHeartModel> parseDateWith(const boost::json::value* reply);
  std::shared_ptr<HVHeartModel> getHeartModel();
};

}  // namespace hv
