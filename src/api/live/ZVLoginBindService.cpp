/*
 * Trades the forum account's login for live credentials. The login step sends the current user's
 * data with an MD5 code, parses the reply and, when both token and secret hold up, stores them
 * through ZVLiveCredentials, from where later live requests pick them up. The request and parse
 * steps touch no stored credentials themselves, so they can be used without changing the login.
 */
#include "api/live/ZVLoginBindService.h"

#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVHTTPDictionary.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVReading.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"

namespace hv {
namespace {

void zvBindSet(boost::json::object& body, const std::optional<std::string>& value, std::string_view key) {
  if (value) body[key] = *value;
}

ZVLoginUserModel zvBindUser(const boost::json::object& user) {
  ZVLoginUserModel model;
  // An id that is missing or of another kind stays unset instead of becoming a text, and
  // ZVLiveCredentials::store then keeps the id it already has.
  if (const auto* id = user.if_contains("userId"); id && (id->is_string() || id->is_number())) {
    model.userId = zvText(user, "userId");
  }
  model.userIcon = zvText(user, "userIcon");
  model.userName = zvText(user, "userName");
  model.userNickname = zvText(user, "userNickname");
  model.registerDate = zvText(user, "registerDate");
  model.registerSource = zvText(user, "registerSource");
  model.userSex = zvText(user, "userSex");
  // The reply calls this "description", without the prefix the field has.
  model.userDescription = zvText(user, "description");
  return model;
}

}  // namespace

// Reports nothing back: the outcome shows just in what ZVLiveCredentials holds afterwards. It
// blocks for the request, so it must run off the main thread.
void ZVLoginBindService::login() {
  const auto& user = HVUserData::sharedInstance();
  const auto name = user.currentUserValue("userName");
  ZVLoginBindService service;
  // The user name serves as both open name and nickname. The nullopt leaves "openUserId" out of
  // the body, while the empty description is still sent as an empty text.
  const auto model = service.getLoginBindDataWithOpenId(user.currentUserValue("uid"), "5", name, name, std::nullopt,
                                                        user.currentUserValue("avator"),
                                                        user.currentUserValue("sex"), "");
  // A refused or failed bind ends here with no token, so the credentials stored earlier stay in
  // place.
  if (model->token.empty() || model->secret.empty()) return;
  // Both must pass before either is written, since a new token beside an older secret would not
  // form a pair.
  if (!HVUserData::isCredential(model->token) || !HVUserData::isCredential(model->secret)) return;
  ZVLiveCredentials::store(model->token, model->secret, model->userModel ? model->userModel->userId : std::nullopt);
}

std::shared_ptr<ZVLoginModel> ZVLoginBindService::getLoginBindDataWithOpenId(
    const Text& openId, const Text& Source, const Text& OpenName, const Text& NickName, const Text& OpenUserId,
    const Text& OpenIcon, const Text& OpenUserSex, const Text& OpenDescription) {
  return parseLoginDateWithDic(requestLoginBindWithOpenId(openId, Source, OpenName, NickName, OpenUserId, OpenIcon,
                                                          OpenUserSex, OpenDescription));
}

boost::json::object ZVLoginBindService::requestLoginBindWithOpenId(const Text& openId, const Text& Source,
                                                                   const Text& OpenName, const Text& NickName,
                                                                   const Text& OpenUserId, const Text& OpenIcon,
                                                                   const Text& OpenUserSex,
                                                                   const Text& OpenDescription) {
  auto body = ZVHTTPDictionary::ZVHTTPDictionaryWithBaseHttpBody();
  zvBindSet(body, Source, "source");
  zvBindSet(body, openId, "openId");
  zvBindSet(body, OpenName, "openName");
  zvBindSet(body, NickName, "openNickname");
  zvBindSet(body, OpenUserId, "openUserId");
  zvBindSet(body, OpenIcon, "openIcon");
  zvBindSet(body, OpenUserSex, "openSex");
  zvBindSet(body, OpenDescription, "openDescription");
  // Read once, so that the key sent in the body and the key that goes into the code are the same.
  const auto forumKey = ZVForumKey();
  zvBindSet(body, forumKey, "forumKey");
  const auto& user = HVUserData::sharedInstance();
  // These are the forum account's token and secret, under their own names because the base body
  // may already hold the live ones as "token" and "secret".
  zvBindSet(body, user.currentUserValue("token"), "accessToken");
  zvBindSet(body, user.currentUserValue("secret"), "accessSecret");
  // Sent even when the forum key or the open id is missing; a missing one counts as an empty text
  // in the code.
  body["code"] = bindSignature(forumKey.value_or(""), openId.value_or(""));
  return ZVHttpRequest::requestURLWithPath(ZVAPIPhoneLogin_HVBind, body);
}

std::shared_ptr<ZVLoginModel> ZVLoginBindService::parseLoginDateWithDic(const boost::json::value& reply) {
  auto model = std::make_shared<ZVLoginModel>();
  model->parseBaseDateWithDic(reply);
  // Leaves token and secret unfilled for a refused reply, which is what login checks before
  // storing.
  if (!model->rs) return model;
  const auto& result = model->resultMap();
  model->token = zvText(result, "token");
  model->secret = zvText(result, "secret");
  model->isFirst = zvText(result, "isFirst");
  const auto& platform = zvObject(result, "platformToken");
  model->sina_accessToken = zvText(platform, "accessToken");
  model->sina_openId = zvText(platform, "openId");
  model->userModel = zvBindUser(zvObject(result, "user"));
  return model;
}

std::string ZVLoginBindService::bindSignature(const std::string& forumKey, const std::string& openId) {
  // The parts are joined without a separator in this order: key "ab", id "12" and suffix "x" hash
  // as "ab12x". Another order would give another code. Without a suffix setting just the first two
  // count, and a digest that cannot be made gives an empty code.
  return stringFromMD5(forumKey + openId + ZVSettingText("liveBindSuffix").value_or("")).value_or("");
}

}  // namespace hv
