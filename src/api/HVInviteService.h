#pragma once
// The invitation activity's details for the current member.
#include "api/HVInviteModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVInviteService {
 public:
  // act: "init" for the activity page.
  std::shared_ptr<HVInviteModel> getInviteWithAct(const std::optional<std::string>& act,
                                                  const std::optional<std::string>& device,
                                                  const std::optional<std::string>& activityId);
  static std::shared_ptr<HVInviteModel> inviteParseDataWith(const boost::json::value& reply);
};

}  // namespace hv
