/*
 * Sends a platform identity with account details to the forum, then parses the reply and stores
 * the login if it is accepted. The typed name and password travel along to the parse step because
 * the stored session is built from them, not from the reply alone.
 */
#include "api/HVRegistCompleteService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"

namespace hv {

namespace {
constexpr std::int32_t kPlatformSaveCode = 119;
using S = HVServiceSupport;
}  // namespace

std::shared_ptr<HVHVRegistCompleteModel> HVRegistCompleteService::PlatformInfoWithUserName(
    const std::string& userName, const std::string& passWord, const std::string& email, const std::string& sex,
    const std::string& oauthToken, const std::string& openId, const std::string& IsQQ, const std::string& Act) {
  auto body = S::commonBody();
  // Name, email and password are escaped for the request only; the unescaped name and password go
  // to the parse step.
  S::setText(body, S::escaped(userName), "username");
  S::setText(body, S::escaped(email), "email");
  S::setText(body, S::escaped(passWord), "password");
  S::setText(body, sex, "gender");
  S::setText(body, oauthToken, "oauthToken");
  S::setText(body, openId, "openId");
  S::setText(body, IsQQ, "platformId");
  S::setText(body, Act, "act");
  // A repeated registration could create a second account.
  return platformInfoParseWith(S::request(kPlatformSaveCode, body, HVRetry::Never), userName, passWord);
}

std::shared_ptr<HVHVRegistCompleteModel> HVRegistCompleteService::platformInfoParseWith(const boost::json::value& reply,
                                                                                        const std::string& userName,
                                                                                        const std::string& passWord) {
  auto model = S::envelope<HVHVRegistCompleteModel>(reply);
  const auto* replyBody = hv_getObjectForKey(reply, "body");
  // The login fields sit under "body"; without that object the model returns with its envelope
  // alone and no login is stored.
  if (!model->rs || !replyBody || !replyBody->is_object()) return model;
  model->uId = textOf(hv_getObjectForKey(replyBody, "uid"));
  model->userName = asSent(hv_getObjectForKey(replyBody, "userName"));
  model->avatar = asSent(hv_getObjectForKey(replyBody, "avatar"));
  model->token = textOf(hv_getObjectForKey(replyBody, "token"));
  model->secret = textOf(hv_getObjectForKey(replyBody, "secret"));
  // On refusal the caller still gets the filled model, but the stored session stays as it was.
  if (!S::acceptsLogin(*model, model->token, model->secret)) return model;
  // Stores the name as typed, not the reply's userName, which is only handed back in the model.
  HVUserData::sharedInstance().setUserName(userName, passWord, model->uId, S::text(model->avatar), model->token,
                                           model->secret);
  return model;
}

}  // namespace hv
