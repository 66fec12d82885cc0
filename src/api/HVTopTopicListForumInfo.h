#pragma once
#include "api/HVTopTopicListModel.h"

#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The board header shown above a list in the "tieba" style.
struct HVTopTopicListForumInfo {
  std::optional<std::string> title;
  std::optional<std::string> desc;
  std::optional<std::string> Id;
  std::optional<std::string> icon;
  std::vector<HVTopTopicListModel> topTopicList;

  // forumInfo: the reply's "forumInfo"; topTopicList: the reply's top-level "topTopicList".
  static std::shared_ptr<HVTopTopicListForumInfo> fromDic(const boost::json::value& forumInfo,
                                                          const boost::json::value* topTopicList);
};

}  // namespace hv
