#pragma once
// Creates an account from the registration form, or a "fast" account that the server
// derives from the device identity when no user name is given.
#include "api/HVRegistServiceModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVRegistService {
 public:
  std::shared_ptr<HVRegistServiceModel> registAppWithUserName(const std::string& userName,
                                                              const std::string& passWord,
                                                              const std::string& email,
                                                              const std::optional<std::string>& mobile,
                                                              const std::optional<std::string>& code);

  // The parse step; stores the login on success.
  static std::shared_ptr<HVRegistServiceModel> getRegistInfoWithUserName(const std::string& userName,
                                                                         const std::string& passWord,
                                                                         const boost::json::value& json);
};

}  // namespace hv
