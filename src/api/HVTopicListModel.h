#pragma once
#include "api/HVAnnoModel.h"
#include "api/HVBaseModel.h"
#include "api/HVTopTopicListForumInfo.h"
#include "api/HVTopicModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace hv {

// One row of a topic list: an announcement or a topic.
using HVTopicListRow = std::variant<std::shared_ptr<HVAnnoModel>, std::shared_ptr<HVTopicModel>>;

// The reply of a topic list page (request codes 49 and 79).
class HVTopicListModel : public HVBaseModel {
 public:
  std::vector<HVTopicListRow> topicList;                  // announcements first, then topics
  std::optional<boost::json::value> annoList;             // "anno_list" as received
  std::shared_ptr<HVTopTopicListForumInfo> forumInfo;     // none unless its title is not empty
};

}  // namespace hv
