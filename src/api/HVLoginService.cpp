/*
 * Sends login, logout and account switch requests and keeps the shared HVUserData record in step
 * with the replies. Login and switch take one path: build the body, send it, read the envelope,
 * copy the account fields, ask acceptsLogin, then store. That order matters, because the check and
 * the store both read the token and secret that fillAccount puts into the model. Logout starts
 * from the stored record instead and clears it after an accepted reply.
 */
#include "api/HVLoginService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {
constexpr std::int32_t kLoginCode = 2;
constexpr std::int32_t kSwitchCode = 26;

using S = HVServiceSupport;
}  // namespace

boost::json::value HVLoginService::requestLoginInfoWithUserName(const std::string& userName,
                                                                const std::string& userPassword,
                                                                const std::string& isValidation,
                                                                const std::optional<std::string>& mobile,
                                                                const std::optional<std::string>& code) {
  // Set before anything is sent, so it holds the latest attempt's password even when that login is
  // refused.
  passWord = userPassword;
  auto body = S::commonBody();
  // A member's own login replaces the stored session, so it must not hinge on it (an expired or
  // odd token would answer for it); only the start-up re-login asks about the stored one.
  if (userName != HVUserData::silentLoginCredential()) {
    body.erase("accessToken");
    body.erase("accessSecret");
  }
  S::setText(body, isValidation, "isValidation");
  S::setText(body, "login", "type");
  // Name and password are escaped only for the request; passWord and the stored record keep them
  // as given, and logoutBody escapes them again when it reads them back.
  S::setText(body, S::escaped(userName), "username");
  S::setText(body, S::escaped(userPassword), "password");
  S::setText(body, mobile, "mobile");
  S::setText(body, code, "code");
  // Each login the site takes opens a session of its own.
  return S::request(kLoginCode, body, HVRetry::Never);
}

std::shared_ptr<HVLoginServiceModel> HVLoginService::loginAppWithUserName(const std::string& userName,
                                                                          const std::string& userPassword,
                                                                          const std::string& isValidation,
                                                                          const std::optional<std::string>& mobile,
                                                                          const std::optional<std::string>& code) {
  // The parse step is static and cannot read passWord, so the name and password it stores on
  // success are handed over once more.
  return loginParseWith(requestLoginInfoWithUserName(userName, userPassword, isValidation, mobile, code), userName,
                        userPassword);
}

std::shared_ptr<HVLoginServiceModel> HVLoginService::loginParseWith(const boost::json::value& reply,
                                                                    const std::string& userName,
                                                                    const std::string& userPassword) {
  auto model = S::envelope<HVLoginServiceModel>(reply);
  // Read even when refused: "1" sends the member to phone verification first.
  model->isValidation = textOf(hv_getObjectForKey(reply, "isValidation"));
  // A refused login leaves the stored session as it was.
  if (!model->rs) return model;
  fillAccount(*model, reply);
  // A reply can pass rs and still fail this check; the model is then returned without being
  // stored, so getting a model back does not by itself mean that the member is logged in.
  if (!S::acceptsLogin(*model, S::text(model->token), S::text(model->secret))) return model;
  HVUserData::sharedInstance().setUserName(userName, userPassword, model->uid, S::text(model->avatar),
                                           S::text(model->token), S::text(model->secret));
  return model;
}

boost::json::object HVLoginService::logoutBody() {
  // The record is read at the moment of the call, so a local logout has to build this body before
  // it clears the record and pass it to sendLogout afterwards.
  const auto& session = HVUserData::sharedInstance();
  auto body = S::commonBody();
  S::setText(body, "logout", "type");
  S::setText(body, S::escaped(session.currentUserValue("userName")), "username");
  S::setText(body, S::escaped(session.currentUserValue("passWord")), "password");
  return body;
}

std::shared_ptr<HVBaseModel> HVLoginService::sendLogout(const boost::json::object& body) {
  return S::envelope<HVBaseModel>(S::request(kLoginCode, body));
}

std::shared_ptr<HVBaseModel> HVLoginService::logoutApp() {
  const auto& session = HVUserData::sharedInstance();
  auto model = sendLogout(logoutBody());
  // Without an accepted reply the member stays logged in locally.
  if (model->rs) {
    // clearUserSetWithUid takes a pointer, so the uid gets a value of its own that lives through
    // the call.
    const boost::json::value uid(session.currentUid());
    HVUserData::sharedInstance().clearUserSetWithUid(&uid);
  }
  return model;
}

boost::json::value HVLoginService::requestSwitchUserName(const std::string& userName) {
  auto body = S::commonBody();
  S::setText(body, userName, "username");
  return S::request(kSwitchCode, body);
}

std::shared_ptr<HVLoginServiceModel> HVLoginService::switchWithUserName(const std::string& userName) {
  return switchParseWith(requestSwitchUserName(userName));
}

std::shared_ptr<HVLoginServiceModel> HVLoginService::switchParseWith(const boost::json::value& reply) {
  auto model = S::envelope<HVLoginServiceModel>(reply);
  if (!model->rs) return model;
  fillAccount(*model, reply);
  if (!S::acceptsLogin(*model, S::text(model->token), S::text(model->secret))) return model;
  // No password: the target record keeps the one it has.
  HVUserData::sharedInstance().setUserName(textIfPresent(hv_getObjectForKey(reply, "userName")), std::nullopt,
                                           model->uid, S::text(model->avatar), S::text(model->token),
                                           S::text(model->secret));
  return model;
}

// Shared by login and switch. The uid becomes text at once; token, secret and avatar stay as
// received and are turned into text where they are checked or stored.
void HVLoginService::fillAccount(HVLoginServiceModel& model, const boost::json::value& reply) {
  model.token = asSent(hv_getObjectForKey(reply, "token"));
  model.secret = asSent(hv_getObjectForKey(reply, "secret"));
  model.uid = textOf(hv_getObjectForKey(reply, "uid"));
  model.avatar = asSent(hv_getObjectForKey(reply, "avatar"));
}

}  // namespace hv
