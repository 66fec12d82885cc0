/*
 * Turns the platform values a page was opened with into an identity, and sends that identity with
 * the page's form to the site. The request runs as a queued operation on copied data. Its result
 * handler shows one alert and then reports the outcome through the callback.
 */
#include "account/platform/HVPlatformIdentity.h"

#include "account/login/HVLoginControls.h"
#include "api/HVRegistCompleteService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "framework/HVComponentViewBaseModel.h"

namespace hv {

HVPlatformIdentity HVPlatformIdentity::of(const std::shared_ptr<HVComponentViewBaseModel>& element) {
  HVPlatformIdentity identity;
  if (!element) return identity;
  // Position alone decides the target: item 0 is openID, 1 OauthToken, 2 platformNum. Two items
  // leave platformNum empty, and a fourth is ignored.
  std::string* targets[] = {&identity.openID, &identity.OauthToken, &identity.platformNum};
  for (std::size_t i = 0; i < element->platformArr.size() && i < 3; ++i) *targets[i] = element->platformArr[i];
  return identity;
}

void sendPlatformForm(const HVOwner& owner, const HVPlatformIdentity& identity, const HVPlatformForm& form,
                      const std::string& act, const char* successKey, const char* failureKey,
                      std::function<void(bool ok)> done) {
  // The two keys are captured as bare pointers, so they must outlive the request, as string
  // literals do.
  auto op = HVInvocationOperation::create(
      owner,
      [identity, form, act] {
        return HVRegistCompleteService().PlatformInfoWithUserName(form.userName, form.passWord, form.email, form.sex,
                                                                  identity.OauthToken, identity.openID,
                                                                  identity.platformNum, act);
      },
      [successKey, failureKey, done = std::move(done)](std::shared_ptr<HVHVRegistCompleteModel> model) {
        // A null model counts as a failure. The callback runs for both outcomes, so a page can
        // clear its busy flag there.
        const bool ok = model && model->rs;
        const bool own = model && model->alert && model->errorInfo;
        showLoginAlert(own ? *model->errorInfo : HVLocalizedString(ok ? successKey : failureKey));
        done(ok);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

}  // namespace hv
