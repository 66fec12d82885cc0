/*
 * Plain data for one topic near the user, with no parsing of its own. Fields typed as an optional
 * JSON value can hold whatever JSON type arrives, and can also be unset, which differs from
 * holding a JSON null.
 */
#pragma once
// A topic near the user.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVSurroundTopicModel : HVBaseModel {
  std::optional<boost::json::value> topicId;
  std::optional<boost::json::value> subject;
  std::optional<boost::json::value> location;
  std::optional<std::string> distance;  // none when no integer holds it
  std::optional<boost::json::value> boardId;
  std::optional<boost::json::value> boardName;
  std::optional<boost::json::value> replies;
  std::optional<boost::json::value> hits;
  std::optional<boost::json::value> userNickName;
  std::optional<boost::json::value> hot;
  std::optional<boost::json::value> title;
  std::optional<boost::json::value> essence;
  std::optional<boost::json::value> lastReplyDate;
  std::optional<boost::json::value> picPath;
  std::optional<boost::json::value> top;
  std::optional<boost::json::value> poll;
  std::optional<boost::json::value> vote;
  // Has no unset state, unlike the fields above: it is an empty string until something assigns it.
  std::string uid;
};

}  // namespace hv
