/*
 * Carries the result of one profile request, filled by HVUserCentService from a successful reply.
 * After a failed one, the fields declared here keep their defaults.
 */
#pragma once
// One user's profile page.

#include "api/HVBaseModel.h"
#include "api/HVUserCentRepeatListModel.h"
#include "api/HVUserInfoMode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVUserCentModel : HVBaseModel {
  std::vector<HVUserCentRepeatListModel> HVRepeatList;
  // Starts at 0 like the other integers here, so after a failed reply it looks like a real 0;
  // check rs first.
  std::int64_t flag = 0;
  std::int64_t isBlack = 0;
  std::int64_t isFriend = 0;
  std::int64_t isFollow = 0;
  // None when the key is missing or null, as with the other optional values here.
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> name;
  std::optional<boost::json::value> email;
  std::int64_t status = 0;
  std::int64_t gender = 0;  // 0 undisclosed, 1 male, 2 female
  // The three lists share an entry type but not the form of its data: as sent here, non-strings
  // turned into text in creditList, and always text in creditShowList.
  std::vector<HVUserInfoMode> profileList;
  std::vector<HVUserInfoMode> creditList;
  std::vector<HVUserInfoMode> creditShowList;
  std::optional<boost::json::value> score;
  std::optional<boost::json::value> goldNum;
  std::optional<boost::json::value> topicNum;
  std::optional<boost::json::value> photoNum;
  std::optional<boost::json::value> replyPostsNum;
  std::optional<boost::json::value> essenceNum;
  std::optional<boost::json::value> followNum;
  std::optional<boost::json::value> friendNum;
  std::optional<boost::json::value> userTitle;
};

}  // namespace hv
