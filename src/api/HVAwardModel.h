/*
 * Adds the reward fields to the reply envelope; the sums are kept as text, so arithmetic on them
 * needs a conversion first.
 */
#pragma once
// The member's reward state.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVAwardModel : HVBaseModel {
  std::string exchangeMin;
  bool exchangeStatus = false;
  std::optional<boost::json::value> exchangeType;
  std::string rewardSum;
  std::string availabelReward;
  std::optional<boost::json::value> virtualName;
  std::optional<boost::json::value> exchangeRatio;
};

}  // namespace hv
