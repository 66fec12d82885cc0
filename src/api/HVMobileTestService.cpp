/*
 * Runs the two steps of a phone check: one request has a code sent to the number, the other
 * submits the number with the code the member typed. Both return just the envelope.
 */
#include "api/HVMobileTestService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kMobileTestCode = 122;
constexpr std::int32_t kCheckCode = 123;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVBaseModel> HVMobileTestService::getMobileCodeWithMobile(const std::string& mobile) {
  auto body = S::commonBody();
  S::setText(body, mobile, "mobile");
  S::setText(body, "register", "act");
  S::setText(body, "mobile", "type");
  // Each attempt sends (and may charge for) one more SMS.
  return S::envelope<HVBaseModel>(S::request(kMobileTestCode, body, HVRetry::Never));
}

std::shared_ptr<HVBaseModel> HVMobileTestService::goMobileTsetWithMobile(const std::string& mobile,
                                                                       const std::string& testCode) {
  auto body = S::commonBody();
  S::setText(body, mobile, "mobile");
  S::setText(body, testCode, "code");
  // Sends no SMS, so unlike the request above it leaves the retry setting at its default.
  return S::envelope<HVBaseModel>(S::request(kCheckCode, body));
}

}  // namespace hv
