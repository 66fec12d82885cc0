#pragma once
// Exchanges invitation rewards for phone credit ("mobile") or forum currency ("forum").
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVConvertService {
 public:
  std::shared_ptr<HVBaseModel> getConvertWithType(const std::optional<std::string>& type,
                                                  const std::optional<std::string>& mobile,
                                                  const std::optional<std::string>& activityId);
};

}  // namespace hv
