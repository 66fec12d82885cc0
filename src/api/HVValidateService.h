/*
 * Declares one call whose three texts may each be absent and whose answer is the plain base model,
 * with no fields of its own.
 */
#pragma once
// Checks an invitation code.
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVValidateService {
 public:
  std::shared_ptr<HVBaseModel> getValidateWithCode(const std::optional<std::string>& code,
                                                   const std::optional<std::string>& device,
                                                   const std::optional<std::string>& activityId);
};

}  // namespace hv
