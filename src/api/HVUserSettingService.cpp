/*
 * Asks the server for the user's settings, sending the query as JSON text inside the common
 * request body, and keeps the settings object of the reply as it came.
 */
#include "api/HVUserSettingService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {

constexpr std::int32_t kUserSettingCode = 21;

// Ids are joined with "," so that several boards stay apart on the wire.
std::string joinIds(const std::vector<std::string>& ids) {
  std::string joined;
  for (const auto& id : ids) {
    if (!joined.empty()) joined += ',';
    joined += id;
  }
  return joined;
}

}  // namespace

std::shared_ptr<HVUserSettingModel> HVUserSettingService::getUserSettingWithforumIds(
    const std::vector<std::string>& forumIds) {
  const json::object query{{"body", json::object{{"postInfo", json::object{{"forumIds", joinIds(forumIds)}}}}}};
  auto body = HVServiceSupport::commonBody();
  // The query goes into the body as one string of JSON, not as a nested object, hence the
  // serialize step.
  body["getSetting"] = json::serialize(query);
  return parseDataWith(HVServiceSupport::request(kUserSettingCode, body));
}

std::shared_ptr<HVUserSettingModel> HVUserSettingService::parseDataWith(const boost::json::value& reply) {
  auto model = HVServiceSupport::envelope<HVUserSettingModel>(reply);
  // Without an object under "body" the model's body stays unset, which the fetcher in
  // HVUserSettingSource treats as no settings.
  if (const auto* settings = hv_getObjectForKey(reply, "body"); settings && settings->is_object())
    model->body = settings->get_object();
  return model;
}

}  // namespace hv
