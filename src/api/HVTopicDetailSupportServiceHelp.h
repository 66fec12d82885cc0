#pragma once
#include "api/HVBaseModel.h"

#include <memory>
#include <optional>
#include <string>

namespace hv {

// Likes a topic (type "thread") or one reply (type "post" with its post id): request code 29.
class HVTopicDetailSupportServiceHelp {
 public:
  HVTopicDetailSupportServiceHelp(std::string topicId, std::optional<std::string> replyId, std::string type);

  std::string topicId;
  std::optional<std::string> replyId;
  std::string type;

  std::shared_ptr<HVBaseModel> doSupport() const;
};

}  // namespace hv
