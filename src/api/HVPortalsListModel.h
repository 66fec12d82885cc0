#pragma once
// One page of a portal module: the headline pictures first (as one group), then the rows.
#include "api/HVBaseModel.h"
#include "api/HVPicListMode.h"
#include "api/HVTopTopicListForumInfo.h"
#include "api/HVTopicModel.h"

#include <memory>
#include <variant>
#include <vector>

namespace hv {

using HVPortalsEntry = std::variant<std::vector<HVPicListMode>, std::shared_ptr<HVTopicModel>>;

struct HVPortalsListModel : HVBaseModel {
  std::vector<HVPortalsEntry> contentArr;
  HVTopTopicListForumInfo forumInfo;  // no reply fills it
};

}  // namespace hv
