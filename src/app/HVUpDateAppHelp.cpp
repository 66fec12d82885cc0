/*
 * Checks for a newer test build and shows the outcome. upDateAppFromStart queues requestUpData,
 * and its model comes back to showResult, which picks between an offer, a short notice and
 * silence. An offer lives in an HVUpDateView, which keeps the download address until the alert is
 * answered, then opens it or not and removes itself.
 */
#include "app/HVUpDateAppHelp.h"

#include <QtGlobal>

#include "api/HVIncomingURL.h"
#include "api/HVSystemSettingService.h"
#include "core/HVBuildSettings.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {
constexpr double kToastSeconds = 1;
}

HVUpDateAppHelp& HVUpDateAppHelp::sharedInstance() {
  static HVUpDateAppHelp helper;
  return helper;
}

// fromStart is captured by value, as the answer arrives after this call has returned.
void HVUpDateAppHelp::upDateAppFromStart(bool fromStart) {
  if (!HVBuildSettings::isTestBuild()) return;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_, [] { return requestUpData(); },
      [fromStart](std::shared_ptr<HVUpdataModel> model) { showResult(model, fromStart); }));
}

std::shared_ptr<HVUpdataModel> HVUpDateAppHelp::requestUpData() { return HVSystemSettingService().getUpdateNotice(); }

void HVUpDateAppHelp::showResult(const std::shared_ptr<HVUpdataModel>& model, bool fromStart) {
  auto* view = new HVUpDateView();
  if (model && model->isUpdateApp) {
    const std::string title = HVLocalizedString("updata_has_new") + model->versionName.value_or("");
    // The description is shown only when showDetail is both present and true; otherwise the alert
    // has its title alone.
    const bool detail = model->showDetail && booleanOf(&*model->showDetail);
    view->AddAlertViewWithTitle(title, detail ? model->appDescription.value_or("") : "", model->link.value_or(""));
  } else if (!fromStart) {
    // A check that failed says why; only a check that succeeded says the build is current.
    const bool failed = !model || !model->rs;
    const auto error = model ? model->errorInfo : std::nullopt;
    HVAlertViewShowWithTitleAutoDismiss(failed ? (isEmpty(error) ? HVLocalizedString("request_error_normal") : *error)
                                               : HVLocalizedString("updata_is_new"),
                                        kToastSeconds);
  }
  if (auto* window = HVAppGlobals::shared().window()) {
    window->addSubview(view);
  } else {
    delete view;
  }
}

HVUpDateView::HVUpDateView() : ui::View(ui::Screen::main().bounds()) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(false);
}

void HVUpDateView::AddAlertViewWithTitle(const std::string& title, const std::string& message, const std::string& url) {
  // Kept before the alert shows, because the click handler reads it later.
  link_ = url;
  auto* alert = new ui::AlertView(title, message, this, HVLocalizedString("updata_up_next"),
                                  {HVLocalizedString("updata_updataed")});
  alert->setTag(kAlertTag);
  alert->show();
}

void HVUpDateView::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  // Index 1 is the single button besides cancel, the one that accepts the download; any other
  // answer just closes the offer.
  if (alertView.tag() == kAlertTag && buttonIndex == 1) {
    // Only a web address leaves the app; anything else the service sent is refused.
    if (HVIsWebAddress(link_)) {
      ui::Application::shared().openURL(link_);
    } else {
      qWarning("update: not a web address, not opened");
    }
  }
  // Runs for every answer, so the view never outlives its alert's reply. Deletion waits for the
  // event loop because the alert is still calling into this object.
  removeFromSuperview();
  deleteLater();
}

}  // namespace hv
