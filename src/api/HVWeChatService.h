#pragma once
// Exchanges a WeChat authorization code for an open id and access token.
#include <boost/json.hpp>

#include <string>

namespace hv {

class HVWeChatService {
 public:
  // The reply unchanged; the caller reads "openid" and "access_token".
  boost::json::value requestWeChartServiceWithCode(const std::string& code);
};

}  // namespace hv
