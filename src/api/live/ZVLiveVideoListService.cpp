/*
 * Fetches a page of the live list and splits the reply into videos on air and forecasts. The
 * request step adds the paging values and the forum key to the base body, and the parse step hands
 * each entry to its model's own reader.
 */
#include "api/live/ZVLiveVideoListService.h"

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVHTTPDictionary.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVReading.h"

namespace hv {

std::shared_ptr<ZVLiveVideoListModel> ZVLiveVideoListService::getLiveVideoListDataWithSkipVideoId(
    const std::optional<std::string>& skip, const std::string& limit) {
  return parseLiveVideoListWith(requestLiveVideoListWithSkipVideoId(skip, limit));
}

boost::json::object ZVLiveVideoListService::requestLiveVideoListWithSkipVideoId(
    const std::optional<std::string>& skip, const std::string& limit) {
  auto body = ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  // Without a value the key is left out altogether, while an empty text would still be sent.
  if (skip) body["skip"] = *skip;
  body["limit"] = limit;
  if (const auto forumKey = ZVForumKey()) body["forumKey"] = *forumKey;
  return ZVHttpRequest::requestURLWithPath(ZVAPIPhoneHVVideoList, body);
}

std::shared_ptr<ZVLiveVideoListModel> ZVLiveVideoListService::parseLiveVideoListWith(
    const boost::json::value& reply) {
  auto model = std::make_shared<ZVLiveVideoListModel>();
  model->parseBaseDateWithDic(reply);
  // A refused reply keeps the zero counts, the empty video list and the unset forecasts.
  if (!model->rs) return model;
  const auto& result = model->resultMap();
  model->count = zvInteger(result, "count");
  // The reply spells this key "hasNext", unlike the field.
  model->hasnext = zvInteger(result, "hasNext");
  model->skip = zvInteger(result, "skip");
  model->limit = zvInteger(result, "limit");
  for (const auto* entry : zvObjects(result, "video")) model->followList.push_back(ZVLiveVideoModel::fromListEntry(*entry));
  const auto forecasts = zvObjects(result, "forecast");
  // A missing and an empty forecast list both leave previewList unset, so a list that is set holds
  // at least one forecast.
  if (forecasts.empty()) return model;
  model->previewList.emplace();
  for (const auto* entry : forecasts) model->previewList->push_back(ZVHeraldObjectModel::fromEntry(*entry));
  return model;
}

}  // namespace hv
