/*
 * Registers an account and stores the login that comes back. The request step builds the body and
 * passes the unescaped name and password to the parse step, which reads the reply, checks that the
 * login is acceptable and picks the name to store. An empty user name switches to the fast
 * registration.
 */
#include "api/HVRegistService.h"

#include "api/HVServiceSupport.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {
constexpr std::int32_t kRegistCode = 0;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVRegistServiceModel> HVRegistService::registAppWithUserName(const std::string& userName,
                                                                             const std::string& passWord,
                                                                             const std::string& email,
                                                                             const std::optional<std::string>& mobile,
                                                                             const std::optional<std::string>& code) {
  auto body = S::commonBody();
  S::setText(body, S::escaped(userName), "username");
  S::setText(body, S::escaped(passWord), "password");
  S::setText(body, S::escaped(email), "email");
  S::setText(body, "1", "isValidation");
  S::setText(body, mobile, "mobile");
  S::setText(body, code, "code");
  // Without a name the device value identifies the account; the other form fields are still sent.
  if (isEmpty(userName)) {
    S::setText(body, S::deviceValue("IMSI"), "device");
    S::setText(body, "1", "fastRegister");
  }
  // A repeated registration could create a second account.
  const auto reply = S::request(kRegistCode, body, HVRetry::Never);
  return getRegistInfoWithUserName(userName, passWord, reply);
}

std::shared_ptr<HVRegistServiceModel> HVRegistService::getRegistInfoWithUserName(const std::string& userName,
                                                                                 const std::string& passWord,
                                                                                 const boost::json::value& json) {
  auto model = S::envelope<HVRegistServiceModel>(json);
  if (!model->rs) return model;
  // The fields are read from the top level of the reply. Token, secret, avatar and name stay as
  // JSON values and are turned into text where they are used.
  model->token = asSent(hv_getObjectForKey(json, "token"));
  model->secret = asSent(hv_getObjectForKey(json, "secret"));
  model->uid = textOf(hv_getObjectForKey(json, "uid"));
  model->avatar = asSent(hv_getObjectForKey(json, "avatar"));
  model->userName = asSent(hv_getObjectForKey(json, "userName"));
  // A refused login returns the model filled in but leaves the stored session unchanged.
  if (!S::acceptsLogin(*model, S::text(model->token), S::text(model->secret))) return model;
  // The typed name wins, then the server's, then a fixed guest name: an empty form name with "u12"
  // in the reply stores "u12", and with no name in either "游客" is stored.
  std::string storedName = userName;
  if (isEmpty(storedName)) storedName = S::text(model->userName).value_or("");
  if (isEmpty(storedName)) storedName = "游客";
  HVUserData::sharedInstance().setUserName(storedName, passWord, model->uid, S::text(model->avatar),
                                           S::text(model->token), S::text(model->secret));
  return model;
}

}  // namespace hv
