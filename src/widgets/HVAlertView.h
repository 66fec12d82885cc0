#pragma once
#include <boost/json/fwd.hpp>
#include <string_view>

namespace hv {

// A toast of the text for that many seconds; nothing for a text that counts as empty (blank, "0", missing).
void HVAlertViewShowWithTitleAutoDismiss(std::string_view text, double seconds);
void HVAlertViewShowWithTitleAutoDismiss(const boost::json::value* text, double seconds);
// The same toast once no alert or sheet is up, also one shown later in this same turn (a failure's alert): drawn
// over a panel, the toast would hide its words and its buttons.
void HVAlertViewShowWithTitleAutoDismissAfterPanels(std::string_view text, double seconds);
// A modal alert with one OK button; nothing is reported back.
void HVAlertViewShowWithTitle(std::string_view title, std::string_view message);

}  // namespace hv
