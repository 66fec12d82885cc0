#pragma once
// Asks the server to send an SMS verification code, and checks a code.
#include "api/HVBaseModel.h"

#include <memory>
#include <string>

namespace hv {

class HVMobileTestService {
 public:
  std::shared_ptr<HVBaseModel> getMobileCodeWithMobile(const std::string& mobile);
  std::shared_ptr<HVBaseModel> goMobileTsetWithMobile(const std::string& mobile, const std::string& testCode);
};

}  // namespace hv
