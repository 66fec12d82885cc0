#pragma once
// Fetches one user's profile page; for the member's own profile it also refreshes the
// stored gender, score, gold and avatar.
#include "api/HVUserCentModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVUserCentService {
 public:
  explicit HVUserCentService(std::string userId);

  std::string userId;

  std::shared_ptr<HVUserCentModel> getUserCentData();
  boost::json::value getUserCentDataWithUid();
  std::shared_ptr<HVUserCentModel> parseDateWith(const boost::json::value& reply);

 private:
  bool isOwnProfile() const;
  static void storeOwnFigures(const HVUserCentModel& model, const boost::json::value& reply);
};

}  // namespace hv
