/*
 * Asks for one live video by its id and reads the reply into a model holding the video, the live
 * flag and, for a video that is not live, its photos.
 */
#include "api/live/ZVGetVideoInfoService.h"

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVHTTPDictionary.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVReading.h"

namespace hv {

std::shared_ptr<ZVGetVideoInfoModel> ZVGetVideoInfoService::getLiveVideoInfoWithVideoId(const std::string& videoId) {
  auto body = ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  body["videoId"] = videoId;
  return parseDataWith(ZVHttpRequest::requestURLWithPath(ZVAPIGetLiveVideoInfo, body));
}

std::shared_ptr<ZVGetVideoInfoModel> ZVGetVideoInfoService::parseDataWith(const boost::json::value& reply) {
  auto model = std::make_shared<ZVGetVideoInfoModel>();
  model->parseBaseDateWithDic(reply);
  const auto& result = model->resultMap();
  model->videoModel = ZVLiveVideoModel::fromVideoInfo(zvObject(result, "video"));
  model->isLive = zvFlag(result, "isLive");
  if (model->isLive) return model;
  // Set before the loop, so a video that is not live and has no photos gets an empty list, while
  // an unset list keeps meaning that the video is live.
  model->iconlist.emplace();
  for (const auto* photo : zvObjects(result, "iconlist")) {
    model->iconlist->push_back({zvText(*photo, "url"), zvText(*photo, "date")});
  }
  return model;
}

}  // namespace hv
