/*
 * Sends a single exchange request, adding the three given fields to the common body, and reduces
 * the reply to its envelope. Callers learn whether the exchange succeeded, but get no further data
 * from the reply's body.
 */
#include "api/HVConvertService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kExchangeCode = 128;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVBaseModel> HVConvertService::getConvertWithType(const std::optional<std::string>& type,
                                                                  const std::optional<std::string>& mobile,
                                                                  const std::optional<std::string>& activityId) {
  auto body = S::commonBody();
  S::setText(body, type, "type");
  S::setText(body, mobile, "mobile");
  S::setText(body, activityId, "activityId");
  // A repeated exchange would pay the reward out twice.
  return S::envelope<HVBaseModel>(S::request(kExchangeCode, body, HVRetry::Never));
}

}  // namespace hv
