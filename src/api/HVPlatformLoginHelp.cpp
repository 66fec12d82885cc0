#include "api/HVPlatformLoginHelp.h"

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
constexpr const char* kWeChatPlatform = "30";
}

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

HVPlatformLoginHelp::Events HVPlatformLoginHelp::events() const {
  std::lock_guard lock(state_->mutex);
  return state_->owner.alive() ? state_->events : Events{};
}

void HVPlatformLoginHelp::getWeChatOpenIDWithCode(const std::string& code) {
  if (const auto shown = events().loading) shown(true);
  auto operation = HVInvocationOperation::create<State, HVExotericTerraceModel>(
      state_, [this, code](State&) { return requestToWechat(code); },
      [this](std::shared_ptr<HVExotericTerraceModel> model) {
        const auto current = events();
        if (current.loading) current.loading(false);
        if (current.finished) current.finished(std::move(model));
      });
  HVOperationQueue::GlobalQueue().addOperation(operation);
}

std::shared_ptr<HVExotericTerraceModel> HVPlatformLoginHelp::requestToWechat(const std::string& code) {
  const auto reply = HVWeChatService().requestWeChartServiceWithCode(code);
  const auto openId = textIfPresent(hv_getObjectForKey(reply, "openid"));
  const auto token = textIfPresent(hv_getObjectForKey(reply, "access_token"));
  if (!openId || isEmpty(token)) {
    auto failed = std::make_shared<HVExotericTerraceModel>();
    failed->errorInfo = HVLocalizedString("login_Wechat_fail");
    return failed;
  }
  auto model = HVExotericTerraceService().getExotericTerraceFromQQWithOpenID(*openId, *token, kWeChatPlatform);
  if (model->rs && integerOf(model->registerNum ? &*model->registerNum : nullptr) == 0 &&
      HVServiceSupport::acceptsLogin(*model, HVServiceSupport::text(model->token),
                                     HVServiceSupport::text(model->secret))) {
    // A bound identity logs in without a password of its own.
    HVUserData::sharedInstance().setUserName(HVServiceSupport::text(model->userName), "", model->uId,
                                             HVServiceSupport::text(model->avatar),
                                             HVServiceSupport::text(model->token),
                                             HVServiceSupport::text(model->secret));
  }
  return model;
}

}  // namespace hv
