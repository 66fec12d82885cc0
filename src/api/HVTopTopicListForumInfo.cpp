/*
 * Builds a board header from two separate parts of a reply: the forum object supplies the texts,
 * and the array of top topics supplies the list.
 */
#include "api/HVTopTopicListForumInfo.h"

#include "core/HVJson.h"

namespace hv {

std::shared_ptr<HVTopTopicListForumInfo> HVTopTopicListForumInfo::fromDic(const json::value& forumInfo,
                                                                           const json::value* topTopicList) {
  auto info = std::make_shared<HVTopTopicListForumInfo>();
  info->Id = textIfPresent(hv_getObjectForKey(forumInfo, "id"));
  info->title = textIfPresent(hv_getObjectForKey(forumInfo, "title"));
  info->desc = textIfPresent(hv_getObjectForKey(forumInfo, "description"));
  info->icon = textIfPresent(hv_getObjectForKey(forumInfo, "icon"));
  // A null pointer or a non-array leaves the list empty. Elements keep their order and none is
  // filtered out.
  if (topTopicList && topTopicList->is_array()) {
    for (const auto& element : topTopicList->get_array()) info->topTopicList.push_back(HVTopTopicListModel::fromDic(element));
  }
  return info;
}

}  // namespace hv
