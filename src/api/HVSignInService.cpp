#include "api/HVSignInService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kSignInCode = 12;
}

std::shared_ptr<HVBaseModel> HVSignInService::stateRequest() { return parseDataWithDic(request()); }

boost::json::value HVSignInService::request() {
  // Credits are paid per sign-in; a repeated request must not be the one that counts.
  return HVServiceSupport::request(kSignInCode, HVServiceSupport::commonBody(), HVRetry::Never);
}

std::shared_ptr<HVBaseModel> HVSignInService::parseDataWithDic(const boost::json::value& reply) {
  return HVServiceSupport::envelope<HVBaseModel>(reply);
}

}  // namespace hv
