/*
 * Requests the member's reward state and copies the reply's body into a model. getAwardWithAct
 * sends the three optional parameters and passes the result to awardParseDataWith, which is static
 * and reads only its argument.
 */
#include "api/HVAwardService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kAwardInviteCode = 126;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVAwardModel> HVAwardService::getAwardWithAct(const std::optional<std::string>& act,
                                                              const std::optional<std::string>& device,
                                                              const std::optional<std::string>& activityId) {
  auto body = S::commonBody();
  S::setText(body, act, "act");
  S::setText(body, device, "device");
  S::setText(body, activityId, "activityId");
  return awardParseDataWith(S::request(kAwardInviteCode, body));
}

std::shared_ptr<HVAwardModel> HVAwardService::awardParseDataWith(const boost::json::value& reply) {
  // Filled whatever rs says; the reward page reads the fields only on success.
  auto model = S::envelope<HVAwardModel>(reply);
  // The reward fields sit under "body", while the envelope is taken from the whole reply.
  const auto* body = hv_getObjectForKey(reply, "body");
  const auto key = [body](std::string_view name) { return hv_getObjectForKey(body, name); };
  model->exchangeMin = textOf(key("exchangeMin"));
  model->exchangeStatus = booleanOf(key("exchangeStatus"));
  model->exchangeType = asSent(key("exchangeType"));
  model->rewardSum = textOf(key("rewardSum"));
  // The key follows the reply's spelling, which differs from the member's; correcting one to match
  // the other would break the lookup or the member's users.
  model->availabelReward = textOf(key("availableReward"));
  model->virtualName = asSent(key("virtualName"));
  model->exchangeRatio = asSent(key("exchangeRatio"));
  return model;
}

}  // namespace hv
