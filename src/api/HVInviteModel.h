#pragma once
// An invitation activity as the current member sees it.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVInviteModel : HVBaseModel {
  std::optional<boost::json::value> sponsor;
  std::optional<boost::json::value> startTime;
  std::optional<boost::json::value> stopTime;
  std::string firstReward;
  std::string inviteReward;
  bool isShowCheck = false;
  std::optional<boost::json::value> exchangeNum;  // the member's own invitation code
  std::optional<boost::json::value> activityRule;
  std::optional<boost::json::value> shareAppUrl;
};

}  // namespace hv
