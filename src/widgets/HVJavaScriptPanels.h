#pragma once
#include <chrono>
#include <functional>
#include <string>

namespace hv {

// Native panels for a web page's JavaScript alert and confirm. Each panel keeps its own answer, so a confirm
// opened while another waits gets its own; a confirm waits in a bounded nested run of the event loop and counts
// as cancelled when the bound passes.
class HVJavaScriptPanels {
 public:
  static constexpr std::chrono::minutes kConfirmBound{10};

  // Shows the message with one OK button and returns at once.
  static void runJavaScriptAlertPanelWithMessage(const std::string& message);
  // Shows the message with cancel (index 0) and OK (index 1); true when OK was tapped. The panel goes, answering
  // cancel, as soon as stillWanted (when given) says no: the page that asked has closed.
  static bool runJavaScriptConfirmPanelWithMessage(const std::string& message,
                                                   std::chrono::milliseconds bound = kConfirmBound,
                                                   const std::function<bool()>& stillWanted = {});
};

}  // namespace hv
