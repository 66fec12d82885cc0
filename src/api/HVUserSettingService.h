#pragma once
#include "api/HVUserSettingModel.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class HVUserSettingService {
 public:
  // The settings with the posting rules of the given boards ("0" for all). Synchronous.
  std::shared_ptr<HVUserSettingModel> getUserSettingWithforumIds(const std::vector<std::string>& forumIds);
};

}  // namespace hv
