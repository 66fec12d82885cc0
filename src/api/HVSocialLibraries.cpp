/*
 * Simulates the round trip between this app and the WeChat, QQ and Weibo apps. A send or login
 * request is recorded, and its answer is posted to the main thread, built into a callback address
 * and given to the opener. handleOpenURL is the other end, turning such an address back into a
 * Response. Both ends use callbackScheme and resultKey, so the two directions stay in step. An app
 * id must be registered and the opener set before an answer can be delivered.
 */
#include "api/HVSocialLibraries.h"

#include <charconv>
#include <sstream>
#include <utility>

#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "core/MainThread.h"

namespace hv {

namespace {

// The first field with a matching key wins, and a field without an equals sign is skipped.
// Splitting happens before decoding, so an escaped ampersand inside a value survives. In
// "code=member.1&errCode=0" the key errCode gives "0".
std::optional<std::string> queryValue(std::string_view query, std::string_view key) {
  std::istringstream fields{std::string(query)};
  for (std::string field; std::getline(fields, field, '&');) {
    const auto equals = field.find('=');
    if (equals != std::string::npos && field.substr(0, equals) == key) return HVPercentDecode(field.substr(equals + 1));
  }
  return std::nullopt;
}

std::optional<long> integerText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be a number: "-4" gives -4, while "", "4x" and "+4" give nothing.
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// The query key under which each platform reports a send result, used both to write and to read an
// answer.
std::string_view resultKey(HVSocialLibraries::App app) {
  switch (app) {
    case HVSocialLibraries::App::WeChat:
      return "errCode";
    case HVSocialLibraries::App::QQ:
      return "result";
    case HVSocialLibraries::App::Weibo:
      return "statusCode";
  }
  return "errCode";
}

}  // namespace

HVSocialLibraries& HVSocialLibraries::shared() {
  static HVSocialLibraries libraries;
  return libraries;
}

void HVSocialLibraries::registerApp(App app, std::string appId) {
  // An empty id is ignored, so an earlier registration stays in place.
  if (!appId.empty()) appIds_[app] = std::move(appId);
}

std::string HVSocialLibraries::callbackScheme(App app, std::string_view appId) {
  switch (app) {
    case App::WeChat:
      return std::string(appId);
    case App::QQ:
      return "tencent" + std::string(appId);
    case App::Weibo:
      return "wb" + std::string(appId);
  }
  return std::string(appId);
}

std::optional<HVSocialLibraries::Response> HVSocialLibraries::handleOpenURL(App app, const HVURLParts& url) const {
  const auto id = appIds_.find(app);
  // The registered scheme is lowercased before comparing, so url.scheme has to be lowercase
  // already for a match.
  if (id == appIds_.end() || url.scheme != HVLowercaseASCII(callbackScheme(app, id->second))) return std::nullopt;
  Response response;
  response.app = app;
  if (url.host == "auth" && app == App::WeChat) {
    response.kind = Response::Kind::Auth;
    response.authCode = queryValue(url.query, "code").value_or("");
    // A login answer without a readable errCode is still returned, but with -1, so it can't pass
    // for success, which is 0.
    response.code = integerText(queryValue(url.query, "errCode")).value_or(-1);
    response.state = queryValue(url.query, "state").value_or("");
    return response;
  }
  if (url.host != "send") return std::nullopt;
  const auto code = integerText(queryValue(url.query, resultKey(app)));
  // Unlike a login, a send answer without a readable result is dropped altogether.
  if (!code) return std::nullopt;
  response.code = *code;
  return response;
}

bool HVSocialLibraries::isInstalled(App app) const {
  // An override for this app decides first; only without one is the shared setting read, and a
  // value there that isn't a boolean counts as not installed.
  const auto set = installed_.find(app);
  if (set != installed_.end()) return set->second;
  const auto setting = HVUserDefaults::standardUserDefaults().objectForKey(kInstalledSetting);
  return setting && setting->is_bool() && setting->get_bool();
}

void HVSocialLibraries::sendWeChat(Message message) {
  message.app = App::WeChat;
  if (isInstalled(App::WeChat)) took(std::move(message));
}

void HVSocialLibraries::sendWeibo(Message message) {
  message.app = App::Weibo;
  if (isInstalled(App::Weibo)) took(std::move(message));
}

long HVSocialLibraries::sendQQ(Message message) {
  message.app = App::QQ;
  if (!isInstalled(App::QQ)) return kQQMissing;
  // A preset failure is returned before the message is recorded, so no callback follows it either.
  if (qqResult_ != kQQSent) return qqResult_;
  took(std::move(message));
  return kQQSent;
}

// Records the message and schedules the app's answer. The app is copied out first because the
// message is moved away on the next line.
void HVSocialLibraries::took(Message message) {
  const App app = message.app;
  sent_.push_back(std::move(message));
  const auto set = answers_.find(app);
  // Three cases: no entry means success, code 0; an entry with a number sends that number; an
  // entry set to none sends nothing.
  const std::optional<long> code = set == answers_.end() ? std::optional<long>(0) : set->second;
  if (!code) return;
  // The answer is posted, not sent directly, so the sending call returns before its callback
  // arrives. The address is built when the task runs, using the id and opener set at that time.
  MainThread::instance().post([app, code = *code] { HVSocialLibraries::shared().answer(app, code); });
}

std::string HVSocialLibraries::sendAnswerURL(App app, long code) const {
  const auto id = appIds_.find(app);
  if (id == appIds_.end()) return {};
  return callbackScheme(app, id->second) + "://send?" + std::string(resultKey(app)) + "=" + std::to_string(code);
}

void HVSocialLibraries::sendAuthRequest(const std::string& scope, const std::string& state) {
  if (!isInstalled(App::WeChat)) return;
  authRequests_.push_back({scope, state});
  // The outer optional tells whether an answer was set, the inner one whether it is a code or a
  // refusal. The request is already recorded here, so the first generated code is "member.1".
  const auto code = authAnswer_ ? *authAnswer_ : std::optional<std::string>("member." + std::to_string(authRequests_.size()));
  // For state "s" the first request by default gives "code=member.1&errCode=0&state=s", and a
  // refusal gives "errCode=-4&state=s".
  const std::string query = (code ? "code=" + stringByURLEncodingStringParameter(*code) + "&errCode=0" : std::string("errCode=-4")) +
                            "&state=" + stringByURLEncodingStringParameter(state);
  MainThread::instance().post([query] { HVSocialLibraries::shared().answerAuth(query); });
}

// Returns false when WeChat is not registered or no opener is set; otherwise the result is the
// opener's own.
bool HVSocialLibraries::answerAuth(const std::string& query) const {
  const auto id = appIds_.find(App::WeChat);
  return id != appIds_.end() && opener_ && opener_(callbackScheme(App::WeChat, id->second) + "://auth?" + query);
}

bool HVSocialLibraries::answer(App app, long code) const {
  const std::string url = sendAnswerURL(app, code);
  return !url.empty() && opener_ && opener_(url);
}

// The opener and the app ids are cleared too, so a test must set both again before it can expect
// an answer.
void HVSocialLibraries::resetForTesting() {
  appIds_.clear();
  installed_.clear();
  answers_.clear();
  sent_.clear();
  qqResult_ = kQQSent;
  opener_ = nullptr;
  authRequests_.clear();
  authAnswer_.reset();
}

}  // namespace hv
