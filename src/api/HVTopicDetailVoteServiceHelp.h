#pragma once
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Votes in a topic's poll: request code 104.
class HVTopicDetailVoteServiceHelp {
 public:
  HVTopicDetailVoteServiceHelp(std::optional<std::string> boardId, std::string topicId, std::string options);

  std::optional<std::string> boardId;
  std::string topicId;
  std::string options;  // the chosen option ids joined by ","

  std::shared_ptr<HVBaseModel> doVote() const;
};

}  // namespace hv
