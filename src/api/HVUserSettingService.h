#pragma once
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "api/HVUserSettingModel.h"

namespace hv {

class HVUserSettingService {
 public:
  // The settings with the posting rules of the given boards ("0" for all). Synchronous.
  std::shared_ptr<HVUserSettingModel> getUserSettingWithforumIds(const std::vector<std::string>& forumIds);
  static std::shared_ptr<HVUserSettingModel> parseDataWith(const boost::json::value& reply);
};

}  // namespace hv
