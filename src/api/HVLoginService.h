#pragma once
// Logs in with a name and password (optionally with a checked phone number), logs out,
// and switches the session to another account of the same person.
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>

#include "api/HVBaseModel.h"
#include "api/HVLoginServiceModel.h"

namespace hv {

class HVLoginService {
 public:
  // The password of the latest login request as the caller gave it.
  std::string passWord;

  std::shared_ptr<HVLoginServiceModel> loginAppWithUserName(const std::string& userName, const std::string& passWord,
                                                            const std::string& isValidation,
                                                            const std::optional<std::string>& mobile,
                                                            const std::optional<std::string>& code);
  boost::json::value requestLoginInfoWithUserName(const std::string& userName, const std::string& userPassword,
                                                  const std::string& isValidation,
                                                  const std::optional<std::string>& mobile,
                                                  const std::optional<std::string>& code);
  std::shared_ptr<HVBaseModel> logoutApp();
  // The logout request as it stands now: the current member's session, name and password. Sending it later
  // changes nothing locally, so a local logout need not wait for it.
  static boost::json::object logoutBody();
  static std::shared_ptr<HVBaseModel> sendLogout(const boost::json::object& body);
  std::shared_ptr<HVLoginServiceModel> switchWithUserName(const std::string& userName);
  boost::json::value requestSwitchUserName(const std::string& userName);

  // The parse steps; each stores the login it accepts.
  static std::shared_ptr<HVLoginServiceModel> loginParseWith(const boost::json::value& reply,
                                                             const std::string& userName,
                                                             const std::string& userPassword);
  static std::shared_ptr<HVLoginServiceModel> switchParseWith(const boost::json::value& reply);

 private:
  static void fillAccount(HVLoginServiceModel& model, const boost::json::value& reply);
};

}  // namespace hv
