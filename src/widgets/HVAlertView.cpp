#include "widgets/HVAlertView.h"

#include <boost/json.hpp>
#include <string>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/AlertView.h"
#include "platform/Toast.h"

namespace hv {

void HVAlertViewShowWithTitleAutoDismiss(std::string_view text, double seconds) {
  if (isEmpty(text)) return;
  ui::Toast::show(std::string(text), seconds);
}

void HVAlertViewShowWithTitleAutoDismiss(const boost::json::value* text, double seconds) {
  if (isEmpty(text)) return;
  ui::Toast::show(textOf(text), seconds);
}

void HVAlertViewShowWithTitle(std::string_view title, std::string_view message) {
  auto* alert = new ui::AlertView(std::string(title), std::string(message), nullptr,
                                  HVLocalizedString("HV_AlertSureButtonTitle"));
  alert->show();
}

}  // namespace hv
