#pragma once
#include <boost/json/fwd.hpp>
#include <string_view>

namespace hv {

// A toast of the text for that many seconds; nothing for a text that counts as empty (blank, "0", missing).
void HVAlertViewShowWithTitleAutoDismiss(std::string_view text, double seconds);
void HVAlertViewShowWithTitleAutoDismiss(const boost::json::value* text, double seconds);
// A modal alert with one OK button; nothing is reported back.
void HVAlertViewShowWithTitle(std::string_view title, std::string_view message);

}  // namespace hv
