#include "api/HVHeartService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"

namespace hv {

namespace {

constexpr std::int32_t kForumHeartCode = 116;

}  // namespace

json::object HVHeartService::requestHeartInfo() {
  return HVHttpRequest::requestURLWithPath(kForumHeartCode, HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody());
}

std::shared_ptr<HVHeartModel> HVHeartService::parseDateWith(const json::value* reply) {
  auto model = std::make_shared<HVHeartModel>();
  model->parseBaseDateWithDic(reply);
  if (model->rs) model->parseHeartWithBody(hv_getObjectForKey(reply, "body"));
  return model;
}

std::shared_ptr<HVHeartModel> HVHeartService::getHeartModel() {
  const json::value reply(requestHeartInfo());
  return parseDateWith(&reply);
}

}  // namespace hv
