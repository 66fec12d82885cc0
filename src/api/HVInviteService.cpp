/*
 * Asks the server for an invitation activity and turns the reply into a model. The request method
 * sends the three optional inputs and hands the raw reply to the static parse step, which can also
 * be fed a reply obtained elsewhere.
 */
#include "api/HVInviteService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kInviteCode = 126;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVInviteModel> HVInviteService::getInviteWithAct(const std::optional<std::string>& act,
                                                                 const std::optional<std::string>& device,
                                                                 const std::optional<std::string>& activityId) {
  auto body = S::commonBody();
  S::setText(body, act, "act");
  S::setText(body, device, "device");
  S::setText(body, activityId, "activityId");
  return inviteParseDataWith(S::request(kInviteCode, body));
}

std::shared_ptr<HVInviteModel> HVInviteService::inviteParseDataWith(const boost::json::value& reply) {
  auto model = S::envelope<HVInviteModel>(reply);
  // A refused reply stops here, before its body is looked up, so this method sets none of the
  // invitation fields.
  if (!model->rs) return model;
  const auto* body = hv_getObjectForKey(reply, "body");
  const auto key = [body](std::string_view name) { return hv_getObjectForKey(body, name); };
  model->sponsor = asSent(key("sponsor"));
  model->startTime = asSent(key("startTime"));
  model->stopTime = asSent(key("stopTime"));
  model->firstReward = textOf(key("firstReward"));
  model->inviteReward = textOf(key("inviteReward"));
  model->isShowCheck = booleanOf(key("isShowCheck"));
  model->exchangeNum = asSent(key("exchangeNum"));
  model->activityRule = asSent(key("activityRule"));
  // The reply spells this key with an underscore, unlike its neighbours.
  model->shareAppUrl = asSent(key("share_appurl"));
  return model;
}

}  // namespace hv
