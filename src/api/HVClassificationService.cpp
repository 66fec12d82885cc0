/*
 * Requests a form's field definitions and parses the reply into a model. The parse step is static
 * and takes the reply by pointer, so it can run on a reply obtained elsewhere.
 */
#include "api/HVClassificationService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kClassificationCode = 41;
}

std::shared_ptr<HVClassificationModel> HVClassificationService::getClasificationWithSortid(
    const std::optional<std::string>& sortid) const {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  if (sortid) body["sortid"] = *sortid;
  const json::value reply(HVHttpRequest::requestURLWithPath(kClassificationCode, body));
  return parseDataWithDic(&reply);
}

std::shared_ptr<HVClassificationModel> HVClassificationService::parseDataWithDic(const json::value* reply) {
  auto model = std::make_shared<HVClassificationModel>();
  model->parseBaseDateWithDic(reply);
  // This must precede the lines below, which dereference reply.
  if (!model->rs) return model;
  model->dic = reply->get_object();
  model->classifiedTopId = textIfPresent(hv_getObjectForKey(reply, "classificationTopId"));
  const auto* list = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "classified");
  // On a successful reply without a "classified" array, the list stays empty and rs stays set.
  if (list && list->is_array()) model->classifiedList = list->get_array();
  return model;
}

}  // namespace hv
