/*
 * Adds the code, the device and the activity id to the common request body and reads the reply as
 * a bare envelope, so a caller learns no more than what HVBaseModel holds.
 */
#include "api/HVValidateService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kInviteCheckCode = 127;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVBaseModel> HVValidateService::getValidateWithCode(const std::optional<std::string>& code,
                                                                    const std::optional<std::string>& device,
                                                                    const std::optional<std::string>& activityId) {
  auto body = S::commonBody();
  S::setText(body, code, "code");
  S::setText(body, device, "device");
  S::setText(body, activityId, "activityId");
  return S::envelope<HVBaseModel>(S::request(kInviteCheckCode, body));
}

}  // namespace hv
