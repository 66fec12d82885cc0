/*
 * Asks for a login and sends comments typed into the reply bar. A send empties the bar, queues the
 * service call as an operation, and settles the outcome in the operation's second callback: a
 * toast, the text put back on failure, then the caller's callback. send does not check the login
 * itself; the bar does so through its delegate before handing over a text.
 */
#include "web/info/HVInfoCommenting.h"

#include "api/HVInfoReplyCommentService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AlertView.h"
#include "widgets/HVAlertView.h"

namespace hv {
namespace {

// The question's first button opens the login page; it lives as long as the app.
class HVInfoLoginQuestion : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) override {
    if (buttonIndex == 0) HVNavigationHelper::cheakNeedLogin();
  }
};

}  // namespace

bool HVInfoCommenting::buttonClickUserToLoginIfNeeded() {
  // An empty token counts as logged out. True tells the caller to stop, not that a login
  // succeeded.
  if (!isEmpty(HVUserData::sharedInstance().currentUserValue("token"))) return false;
  static HVInfoLoginQuestion question;
  (new ui::AlertView("", HVLocalizedString("login_regist_view_homePage_alert"), &question,
                     HVLocalizedString("login_regist_login"), {HVLocalizedString("HV_AlertCancelButtonTitle")}))
      ->show();
  return true;
}

void HVInfoCommenting::send(const HVOwner& owner, HVInfoFastReplyView& bar, const std::string& articleId,
                            const std::string& quoteId, const std::string& text, double toastSeconds,
                            std::function<void(bool sent)> sent) {
  // Runs before the outcome is known, so `text` must not refer to the text view's own storage,
  // which this empties.
  bar.fastPublishViewSendSucceed();
  const boost::json::array content{
      boost::json::object{{"type", "0"}, {"infor", stringByURLEncodingStringParameter(text)}}};
  // The work callback holds copies of the ids and the content, so the caller may change its quote
  // id while the send is under way.
  auto op = HVInvocationOperation::create(
      owner,
      [articleId, quoteId, content] {
        return HVInfoReplyCommentService().sendInfoReplyCommentWithID(articleId, "aid", "reply", content, quoteId);
      },
      [bar = QPointer<HVInfoFastReplyView>(&bar), text, toastSeconds,
       sent](std::shared_ptr<HVInfoReplyListModel> reply) {
        const bool ok = reply && reply->rs;
        // The site's own message wins over the local one, on success as well as on failure. A null
        // reply counts as failed and gets the local text.
        const bool siteWords = reply && reply->alert && !isEmpty(reply->errorInfo);
        const std::string own = HVLocalizedString(ok ? "info_replyview_replyFail" : "sendTopic_Err");
        HVAlertViewShowWithTitleAutoDismiss(siteWords ? *reply->errorInfo : own, toastSeconds);
        // The bar may be gone by now; the QPointer is then null, and the toast has been shown all
        // the same.
        if (!ok && bar) bar->restoreText(text);
        if (sent) sent(ok);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

}  // namespace hv
