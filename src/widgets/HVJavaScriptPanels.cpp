/*
 * Shows a page's alert and confirm as native panels. The alert returns at once, while the confirm
 * holds its caller in a nested event loop until there is an answer, the page no longer wants one
 * or the time is up. The answer travels from the panel's callback to the waiting code through a
 * shared optional.
 */
#include "widgets/HVJavaScriptPanels.h"

#include <QPointer>
#include <memory>
#include <optional>

#include "core/HVGlobal.h"
#include "platform/AlertView.h"
#include "platform/QtMainThread.h"

namespace hv {

void HVJavaScriptPanels::runJavaScriptAlertPanelWithMessage(const std::string& message) {
  auto* alert = new ui::AlertView(HVLocalizedString("HV_AlertViewTitle"), message, nullptr,
                                  HVLocalizedString("HV_AlertSureButtonTitle"));
  alert->show();
}

bool HVJavaScriptPanels::runJavaScriptConfirmPanelWithMessage(const std::string& message,
                                                              std::chrono::milliseconds bound,
                                                              const std::function<bool()>& stillWanted) {
  // Shared with the callback, which may outlive this call. Empty means that no button has been
  // chosen yet.
  auto answer = std::make_shared<std::optional<bool>>();
  auto* confirm =
      new ui::AlertView(HVLocalizedString("HV_AlertViewTitle"), message, nullptr,
                        HVLocalizedString("HV_AlertCancelButtonTitle"), {HVLocalizedString("HV_AlertSureButtonTitle")});
  confirm->showWithCompletion([answer](ui::AlertPanel&, int index) {
    if (index == 0 || index == 1) *answer = index == 1;
  });
  // Turns null if the panel is deleted during the nested loop, so the dismissal below does not
  // touch a dead object.
  QPointer<ui::AlertView> shown(confirm);
  const auto wanted = [&stillWanted] { return !stillWanted || stillWanted(); };
  const bool answered = ui::QtMainThread::runUntil([&] { return answer->has_value() || !wanted(); }, bound);
  // The wait also ends when the page loses interest, so its result alone does not prove an answer.
  if ((!answered || !answer->has_value()) && shown) shown->dismissWithClickedButtonIndex(0, false);
  return wanted() && answer->value_or(false);
}

}  // namespace hv
