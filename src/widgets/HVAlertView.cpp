/*
 * Shows short toasts and plain one-button alerts. The toast functions drop a text that counts as
 * empty before anything else. The variant that waits for panels looks for an open one on the next
 * turn of the event loop, and starts over each time the panel it found is destroyed.
 */
#include "widgets/HVAlertView.h"

#include <QCoreApplication>
#include <boost/json.hpp>
#include <string>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/AlertView.h"
#include "platform/DelayedCall.h"
#include "platform/Toast.h"
#include "platform/Window.h"

namespace hv {

namespace {

// Looks only at the direct subviews of each window and returns the first open panel, or nullptr.
ui::AlertPanel* openPanel() {
  for (auto* window : ui::Window::windows())
    for (auto* view : window->subviews())
      if (auto* panel = qobject_cast<ui::AlertPanel*>(view); panel && panel->isOpenFrontLayer()) return panel;
  return nullptr;
}

void toastOnceNoPanel(const std::string& text, double seconds) {
  auto* panel = openPanel();
  if (!panel) {
    ui::Toast::show(text, seconds);
    return;
  }
  // Another may still be up once this one has gone.
  QObject::connect(panel, &QObject::destroyed, QCoreApplication::instance(), [text, seconds] {
    // The destroyed signal comes while the panel is still being torn down, so the search for
    // another waits for the next turn.
    ui::DelayedCall::performAfterDelay(0, [text, seconds] { toastOnceNoPanel(text, seconds); });
  });
}

}  // namespace

void HVAlertViewShowWithTitleAutoDismiss(std::string_view text, double seconds) {
  if (isEmpty(text)) return;
  ui::Toast::show(std::string(text), seconds);
}

void HVAlertViewShowWithTitleAutoDismiss(const boost::json::value* text, double seconds) {
  if (isEmpty(text)) return;
  ui::Toast::show(textOf(text), seconds);
}

void HVAlertViewShowWithTitleAutoDismissAfterPanels(std::string_view text, double seconds) {
  if (isEmpty(text)) return;
  // The text is copied into the closure because the caller's view may no longer be valid when the
  // call runs.
  ui::DelayedCall::performAfterDelay(0, [text = std::string(text), seconds] { toastOnceNoPanel(text, seconds); });
}

void HVAlertViewShowWithTitle(std::string_view title, std::string_view message) {
  auto* alert = new ui::AlertView(std::string(title), std::string(message), nullptr,
                                  HVLocalizedString("HV_AlertSureButtonTitle"));
  alert->show();
}

}  // namespace hv
