#pragma once
#include "api/HVHeartModel.h"

#include <boost/json/value.hpp>

#include <memory>

namespace hv {

// The forum heartbeat (what is new for the user) and the platform heartbeat (this
// installation is alive). Stateless and synchronous: run it on the queue.
class HVHeartService {
 public:
  boost::json::value requestHeartInfo();
  std::shared_ptr<HVHeartModel> parseDateWith(const boost::json::value* reply);
  std::shared_ptr<HVHeartModel> getHeartModel();
  // The caller drops the reply.
  boost::json::value requestTessalyHeartInfo();
};

}  // namespace hv
