#pragma once
// The member's reward state in the invitation activity.
#include "api/HVAwardModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVAwardService {
 public:
  // act: "user" for the reward page.
  std::shared_ptr<HVAwardModel> getAwardWithAct(const std::optional<std::string>& act,
                                                const std::optional<std::string>& device,
                                                const std::optional<std::string>& activityId);
  static std::shared_ptr<HVAwardModel> awardParseDataWith(const boost::json::value& reply);
};

}  // namespace hv
