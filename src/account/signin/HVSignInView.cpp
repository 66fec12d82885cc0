/*
 * Sends the sign-in request through the shared queue and passes the reply to showResult, which
 * shows an alert for a refusal, or the credits animation and then an alert for a success.
 */
#include "account/signin/HVSignInView.h"

#include "account/signin/HVCreditsAnimation.h"
#include "api/HVSignInService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVOwner.h"
#include "platform/AlertView.h"
#include "platform/DelayedCall.h"

namespace hv {

void HVSignInView::HVSignView() {
  // Nothing outlives the request but its operation, as each tap makes a new sign-in.
  static HVOwner owner;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner, [] { return HVSignInService().stateRequest(); }, &HVSignInView::showResult));
}

void HVSignInView::showResult(const std::shared_ptr<HVBaseModel>& model) {
  // No model means no answer came and gets a general text, while a model without a message gives
  // an empty one.
  const std::string text = model ? model->errorInfo.value_or("") : HVLocalizedString("request_error_normal");
  if (!model || !model->rs) {
    (new ui::AlertView("", text, nullptr, HVLocalizedString("save_confirm")))->show();
    return;
  }
  HVCreditsAnimation::showCreditsAnimation("1");
  // The text is captured by value because showResult has returned by then.
  ui::DelayedCall::performAfterDelay(kAlertDelay, [text] {
    (new ui::AlertView(HVLocalizedString("topbar_title_signSeccess"), text, nullptr,
                       HVLocalizedString("search_confirm")))
        ->show();
  });
}

}  // namespace hv
