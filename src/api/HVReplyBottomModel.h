#pragma once
#include "api/HVExtraPanel.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hv {

// The bottom bar of one reply.
struct HVReplyBottomModel {
  std::optional<std::string> boardId;
  std::optional<std::string> topicId;
  std::optional<std::string> userId;
  std::optional<std::string> replyPostsId;
  std::optional<std::string> mobileSign;  // never filled for replies
  std::optional<std::string> location;
  std::string postDate;  // relative time
  std::optional<boost::json::value> managePanel;
  std::vector<HVExtraPanel> extraPanel;  // the like item first; empty when the reply has none
  bool hasSupport = false;
};

}  // namespace hv
