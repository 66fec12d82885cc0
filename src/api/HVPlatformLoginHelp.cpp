/*
 * Logs a member in through WeChat or QQ. A WeChat login sends an authorisation request with a
 * random state, accepts only the answer bearing that state, and exchanges its code for an open id
 * and token; a QQ login starts with both already at hand. Both then run getPlatformLoginInfo on
 * the global queue, which asks the forum for the bound account and stores the login when it is
 * complete. busy_ admits one such operation at a time, and the registered events report its
 * progress and result.
 */
#include "api/HVPlatformLoginHelp.h"

#include <openssl/rand.h>

#include "api/HVExotericTerraceService.h"
#include "api/HVServiceSupport.h"
#include "api/HVWeChatService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"

#include <mutex>

namespace hv {

namespace {

// A state no other request shares, so an answer to an older or a forged request is known.
std::string randomState() {
  // Sixteen random bytes become 32 hex digits, high half first: the byte 0xA7 gives "a7". If the
  // generator fails the text is empty, and postWeChatLoginRequest then sends nothing.
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

// Makes a failure that carries its own message; rs is left at its default and alert is set so the
// text can be shown.
std::shared_ptr<HVExotericTerraceModel> failed(const std::string& text) {
  auto model = std::make_shared<HVExotericTerraceModel>();
  model->alert = true;
  model->errorInfo = text;
  return model;
}

}  // namespace

// The mutex guards owner and events together, so a reader cannot pair one screen's owner with
// another's callbacks.
struct HVPlatformLoginHelp::State {
  mutable std::mutex mutex;
  HVOwner::Ref owner;
  Events events;
};

HVPlatformLoginHelp& HVPlatformLoginHelp::sharedInstance() {
  static HVPlatformLoginHelp instance;
  static std::once_flag once;
  std::call_once(once, [] { instance.state_ = std::make_shared<State>(); });
  return instance;
}

void HVPlatformLoginHelp::setEvents(const HVOwner& owner, Events events) {
  std::lock_guard lock(state_->mutex);
  state_->owner = owner.ref();
  state_->events = std::move(events);
}

// Returns a copy, so callbacks run after the lock is released and may call setEvents themselves.
// Once the owner is gone the copy is empty, which is why callers test each callback before using
// it.
HVPlatformLoginHelp::Events HVPlatformLoginHelp::events() const {
  std::lock_guard lock(state_->mutex);
  return state_->owner.alive() ? state_->events : Events{};
}

bool HVPlatformLoginHelp::isQQInstalled() {
  return HVSocialLibraries::shared().isInstalled(HVSocialLibraries::App::QQ);
}

bool HVPlatformLoginHelp::isWXInstalled() {
  return HVSocialLibraries::shared().isInstalled(HVSocialLibraries::App::WeChat);
}

void HVPlatformLoginHelp::postWeChatLoginRequest() {
  if (busy_) return;
  if (!HVGetInfoDicKeyWithStr("fr_wechat_secret").empty() && !isWXInstalled()) {
    if (const auto toast = events().toast) toast(HVLocalizedString("login_getWechat"));
    return;
  }
  auto state = randomState();
  if (state.empty()) return;
  // Recorded before the request goes out, so the answer finds it. A second request overwrites it,
  // and an answer to the first is then ignored.
  pendingState_ = state;
  HVSocialLibraries::shared().sendAuthRequest(kWeChatScope, state);
}

HVPlatformLoginHelp::AuthAnswer HVPlatformLoginHelp::onWeChatAuthResponse(const HVSocialLibraries::Response& response) {
  // An answer with a foreign state leaves the pending one alone, so the right answer can still
  // arrive. A matching answer uses the state up, even when it is a refusal, and a repeat of it is
  // ignored.
  if (!pendingState_ || response.state != *pendingState_) return AuthAnswer::Ignored;
  pendingState_.reset();
  if (response.code != 0 || response.authCode.empty()) return AuthAnswer::Refused;
  getWeChatOpenIDWithCode(response.authCode);
  return AuthAnswer::Accepted;
}

void HVPlatformLoginHelp::getWeChatOpenIDWithCode(const std::string& code) {
  if (busy_) return;
  queue([this, code] { return requestToWechat(code); });
}

void HVPlatformLoginHelp::getQQLoginWithOpenID(const std::string& openId, const std::string& token) {
  if (busy_) return;
  queue([openId, token] { return getPlatformLoginInfo(openId, token, kQQPlatform); });
}

// Marks the helper busy, shows loading and runs body as a queued operation. Callers test busy_
// first; this method does not.
void HVPlatformLoginHelp::queue(std::function<std::shared_ptr<HVExotericTerraceModel>()> body) {
  busy_ = true;
  if (const auto shown = events().loading) shown(true);
  auto operation = HVInvocationOperation::create<State, HVExotericTerraceModel>(
      state_, [body = std::move(body)](State&) { return body(); },
      [this](std::shared_ptr<HVExotericTerraceModel> model) {
        // Cleared before the callbacks, so finished may start another login at once. The events
        // are fetched again here, because the owner may have changed or gone while the request
        // ran. A missing model is replaced by an empty one, so finished need not test for null.
        busy_ = false;
        const auto current = events();
        if (current.loading) current.loading(false);
        if (current.finished) current.finished(model ? std::move(model) : std::make_shared<HVExotericTerraceModel>());
      });
  HVOperationQueue::GlobalQueue().addOperation(operation);
}

// Exchanges the authorisation code for an open id and token. If the open id is missing, or the
// token missing or empty, the forum is not asked at all.
std::shared_ptr<HVExotericTerraceModel> HVPlatformLoginHelp::requestToWechat(const std::string& code) {
  const auto reply = HVWeChatService().requestWeChartServiceWithCode(code);
  const auto openId = textIfPresent(hv_getObjectForKey(reply, "openid"));
  const auto token = textIfPresent(hv_getObjectForKey(reply, "access_token"));
  if (!openId || isEmpty(token)) return failed(HVLocalizedString("login_Wechat_fail"));
  return getPlatformLoginInfo(*openId, *token, kWeChatPlatform);
}

std::shared_ptr<HVExotericTerraceModel> HVPlatformLoginHelp::getPlatformLoginInfo(const std::string& openId,
                                                                                  const std::string& token,
                                                                                  const std::string& platformId) {
  auto model = HVExotericTerraceService().getExotericTerraceFromQQWithOpenID(openId, token, platformId);
  // Set before any return, so that the receiver knows the platform whatever the outcome.
  model->platformId = platformId;
  // With registerNum 1 the model goes back as it came, without the credential checks below and
  // without storing a login.
  if (!model->rs || integerOf(model->registerNum ? &*model->registerNum : nullptr) == 1) return model;
  // A reply that is no whole login (no uid, token or secret, or ones that are no credential) turns into a
  // failure and stores nothing.
  const auto sessionToken = HVServiceSupport::text(model->token);
  const auto secret = HVServiceSupport::text(model->secret);
  // Token and secret must be JSON strings: a number such as 123 is turned down, even if it could
  // be written as text. The uid must be all digits, so "120" passes and "12a" does not.
  const bool texts = model->token && model->token->is_string() && model->secret && model->secret->is_string();
  const bool uid = !model->uId.empty() && model->uId.find_first_not_of("0123456789") == std::string::npos;
  if (!texts || !uid || isEmpty(sessionToken) || isEmpty(secret)) {
    model->rs = false;
    model->alert = false;
    return model;
  }
  // The last gate before storing: when acceptsLogin says no, the model is returned and the current
  // user data stays untouched.
  if (!HVServiceSupport::acceptsLogin(*model, sessionToken, secret)) return model;
  // A bound identity logs in without a password of its own.
  HVUserData::sharedInstance().setUserName(HVServiceSupport::text(model->userName), "", model->uId,
                                           HVServiceSupport::text(model->avatar), sessionToken, secret);
  return model;
}

void HVPlatformLoginHelp::resetForTesting() {
  setEvents(HVOwner(), {});
  pendingState_.reset();
  busy_ = false;
}

}  // namespace hv
