/*
 * Plain data for one search result row. Ids and counters are strings, so they need converting
 * before arithmetic, while the optional fields keep the JSON value and may be absent.
 */
#pragma once
// One found topic.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The row inherits the envelope of HVBaseModel, but the search service fills only the fields
// declared here.
struct HVSearchModel : HVBaseModel {
  std::string boardId;
  std::string topicId;
  std::string typeId;
  std::string sortId;
  std::optional<boost::json::value> vote;
  std::optional<boost::json::value> title;
  std::optional<boost::json::value> subject;
  std::string userId;
  std::optional<boost::json::value> lastReplyDate;
  std::optional<boost::json::value> userNickName;
  std::string hits;
  std::string replies;
  std::string top;
  std::optional<boost::json::value> status;
  std::optional<boost::json::value> essence;
  std::string hot;
  std::optional<boost::json::value> picPath;
};

}  // namespace hv
