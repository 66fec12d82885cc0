/*
 * Looks up a platform identity on the site and turns the reply into a model of which one half is
 * filled. The "register" value picks the half: the identity's own credentials when it is not zero,
 * the bound account when it is.
 */
#include "api/HVExotericTerraceService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kLookupCode = 118;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVExotericTerraceModel> HVExotericTerraceService::getExotericTerraceFromQQWithOpenID(
    const std::string& openId, const std::string& oauthToken, const std::string& platform) {
  auto body = S::commonBody();
  S::setText(body, openId, "openId");
  S::setText(body, oauthToken, "oauthToken");
  S::setText(body, platform, "platformId");
  return dealWithDic(S::request(kLookupCode, body));
}

std::shared_ptr<HVExotericTerraceModel> HVExotericTerraceService::dealWithDic(const boost::json::value& reply) {
  auto model = S::envelope<HVExotericTerraceModel>(reply);
  const auto* body = hv_getObjectForKey(reply, "body");
  // A failed or bodiless reply gives the envelope alone, with registerNum left absent, so check rs
  // and registerNum before reading the rest.
  if (!model->rs || !body || !body->is_object()) return model;
  model->registerNum = asSent(hv_getObjectForKey(body, "register"));
  // With 1, openId and oauthToken are filled and uId stays empty; with 0 it is the reverse.
  if (integerOf(hv_getObjectForKey(body, "register")) != 0) {
    model->openId = asSent(hv_getObjectForKey(body, "openId"));
    model->oauthToken = asSent(hv_getObjectForKey(body, "oauthToken"));
    return model;
  }
  model->uId = textOf(hv_getObjectForKey(body, "uid"));
  model->userName = asSent(hv_getObjectForKey(body, "userName"));
  model->avatar = asSent(hv_getObjectForKey(body, "avatar"));
  model->token = asSent(hv_getObjectForKey(body, "token"));
  model->secret = asSent(hv_getObjectForKey(body, "secret"));
  return model;
}

}  // namespace hv
