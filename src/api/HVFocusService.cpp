/*
 * Turns a relation change into one request carrying the action text and the target's uid, then
 * reads the reply's common envelope into a plain base model, since no further data is taken from
 * it.
 */
#include "api/HVFocusService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kFocusCode = 81;

std::string actionText(int type) {
  switch (type) {
    case 2: return "unfollow";
    case 3: return "black";
    case 4: return "delblack";
    default: return "follow";
  }
}
}  // namespace

// Type 3, for example, goes out as "black"; the string overload sends the request and its raw
// reply is parsed at once.
std::shared_ptr<HVBaseModel> HVFocusService::requestWithUid(const std::string& uid, int type) {
  return parseDataWithDic(requestWithUid(uid, actionText(type)));
}

boost::json::value HVFocusService::requestWithUid(const std::string& uid, const std::string& typeStr) {
  auto body = HVServiceSupport::commonBody();
  HVServiceSupport::setText(body, typeStr, "type");
  HVServiceSupport::setText(body, uid, "uid");
  return HVServiceSupport::request(kFocusCode, body);
}

std::shared_ptr<HVBaseModel> HVFocusService::parseDataWithDic(const boost::json::value& reply) {
  return HVServiceSupport::envelope<HVBaseModel>(reply);
}

}  // namespace hv
