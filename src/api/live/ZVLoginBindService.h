#pragma once
// Binds the forum member to a live account and keeps the live token, secret and user id.
#include "api/live/ZVLoginModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class ZVLoginBindService {
 public:
  using Text = std::optional<std::string>;

  // Binds the current member (source "5"); stores the three values when the reply has a token and a
  // secret, else leaves the stored ones. Off the main thread only.
  static void login();

  std::shared_ptr<ZVLoginModel> getLoginBindDataWithOpenId(const Text& openId, const Text& Source,
                                                           const Text& OpenName, const Text& NickName,
                                                           const Text& OpenUserId, const Text& OpenIcon,
                                                           const Text& OpenUserSex, const Text& OpenDescription);
  // The live server checks the member's forum token and secret, which travel beside the open id, so
  // "code" (from public values) only names the request; sex and description go under keys of their own.
  boost::json::object requestLoginBindWithOpenId(const Text& openId, const Text& Source, const Text& OpenName,
                                                 const Text& NickName, const Text& OpenUserId, const Text& OpenIcon,
                                                 const Text& OpenUserSex, const Text& OpenDescription);
  static std::shared_ptr<ZVLoginModel> parseLoginDateWithDic(const boost::json::value& reply);

  // MD5 of site key + forum uid + the build's suffix, as 32 lowercase hex digits.
  static std::string bindSignature(const std::string& forumKey, const std::string& openId);
};

}  // namespace hv
