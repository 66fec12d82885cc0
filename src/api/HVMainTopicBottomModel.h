#pragma once
#include "api/HVExtraPanel.h"
#include "api/HVLayoutTypes.h"
#include "api/HVShareMode.h"

#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The bottom bar of a topic's main post.
struct HVMainTopicBottomModel {
  std::optional<std::string> boardId;
  std::string topicId;
  std::optional<std::string> userId;
  std::optional<std::string> replyPostsId;
  std::optional<std::string> mobileSign;
  std::optional<std::string> location;
  std::optional<boost::json::value> managePanel;  // the manage actions, as received
  std::vector<HVExtraPanel> extraPanel;           // the like item first
  bool isWeixin = false;
  double ADh = 0;
  bool hasSupport = false;
  HVShareMode shareMode;  // as the page was loaded
  double maxW = 0;
  HVPoint frameOrigin;
};

}  // namespace hv
