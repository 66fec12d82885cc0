/*
 * Reads one header topic's title and id; the JSON "id" is stored as tid.
 */
#include "api/HVTopTopicListModel.h"

#include "core/HVJson.h"

namespace hv {

HVTopTopicListModel HVTopTopicListModel::fromDic(const json::value& element) {
  return {textIfPresent(hv_getObjectForKey(element, "title")), textIfPresent(hv_getObjectForKey(element, "id"))};
}

}  // namespace hv
