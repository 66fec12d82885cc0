#pragma once
#include <memory>

namespace hv {

class HVBaseModel;

// Stands in for the daily sign-in until the accounts screens have it: sends the sign-in on the shared queue and
// shows the server's answer in an alert (its credits animation comes with the accounts screens).
class HVSignInView {
 public:
  static void HVSignView();
  // The answer: on success titled "signed in" with the server's text, else the server's or the network's text.
  static void showResult(const std::shared_ptr<HVBaseModel>& model);
};

}  // namespace hv
