#pragma once
// The daily sign-in for credits; the server decides whether it counts and says so in the
// reply's text.
#include "api/HVBaseModel.h"

#include <boost/json.hpp>

#include <memory>

namespace hv {

class HVSignInService {
 public:
  std::shared_ptr<HVBaseModel> stateRequest();
  boost::json::value request();
  static std::shared_ptr<HVBaseModel> parseDataWithDic(const boost::json::value& reply);
};

}  // namespace hv
