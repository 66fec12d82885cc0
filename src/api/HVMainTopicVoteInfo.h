#pragma once
#include "api/HVLayoutTypes.h"
#include "api/HVPollItemListModel.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <vector>

namespace hv {

// The poll block of a topic of type "vote"; numbers as received.
struct HVMainTopicVoteInfo {
  std::string topicId;
  std::optional<boost::json::value> isVisible;
  std::optional<boost::json::value> pollId;  // not filled by the topic page
  std::vector<HVPollItemListModel> pollItemList;
  // The most options one ballot may choose (the poll's "type"); set only when there are options.
  std::optional<boost::json::value> totalNum;
  std::optional<boost::json::value> pollStatus;
  std::optional<boost::json::value> type;
  std::optional<boost::json::value> voters;
  std::optional<std::string> dateLine;
  double maxW = 0;
  HVPoint frameOrigin;
  HVFontStyle font;
};

}  // namespace hv
