/*
 * Sends changes to a member's profile or password and, after an accepted password change, updates
 * the stored login. Both changes use the same request code, and the "type" field tells them apart.
 * A password change runs in two steps, getNetDataWithOldPass and then changePassWordParseWith,
 * which can also be called separately.
 */
#include "api/HVChangeUserAndPWService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {
constexpr std::int32_t kUpdateCode = 1;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVBaseModel> HVChangeUserAndPWService::changeUserInfoWithIcon(const std::optional<std::string>& icon,
                                                                              const std::string& gender) {
  auto body = S::commonBody();
  S::setText(body, "info", "type");
  S::setText(body, gender, "gender");
  S::setText(body, icon, "avatar");
  return S::envelope<HVBaseModel>(S::request(kUpdateCode, body));
}

boost::json::value HVChangeUserAndPWService::getNetDataWithOldPass(const std::string& oldPass,
                                                                   const std::string& newPass) {
  auto body = S::commonBody();
  S::setText(body, "password", "type");
  // The escaped forms go only into the request body; the parse step is given newPass as the caller
  // typed it.
  S::setText(body, S::escaped(oldPass), "oldPassword");
  S::setText(body, S::escaped(newPass), "newPassword");
  // A change that reached the server before the time-out must not be tried again with the old password.
  return S::request(kUpdateCode, body, HVRetry::Never);
}

std::shared_ptr<HVBaseModel> HVChangeUserAndPWService::changePassWordWithOldPass(const std::string& oldPass,
                                                                                 const std::string& newPass) {
  return changePassWordParseWith(getNetDataWithOldPass(oldPass, newPass), newPass);
}

std::shared_ptr<HVBaseModel> HVChangeUserAndPWService::changePassWordParseWith(const boost::json::value& reply,
                                                                               const std::string& newPass) {
  auto model = S::envelope<HVBaseModel>(reply);
  // Nothing is stored for a failed reply, so the old login stays in use, and the caller reads the
  // failure from the model.
  if (!model->rs) return model;
  const auto token = textIfPresent(hv_getObjectForKey(reply, "token"));
  const auto secret = textIfPresent(hv_getObjectForKey(reply, "secret"));
  // This check must come before the store is written: when acceptsLogin refuses the token and
  // secret, the stored login is left as it was.
  if (!S::acceptsLogin(*model, token, secret)) return model;
  // Name and avatar stay as stored; a reply without a new token keeps the old one.
  HVUserData::sharedInstance().setUserName(std::nullopt, newPass, HVUserData::sharedInstance().currentUid(),
                                           std::nullopt, token, secret);
  return model;
}

}  // namespace hv
