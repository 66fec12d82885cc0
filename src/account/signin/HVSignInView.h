#pragma once
#include <memory>

namespace hv {

class HVBaseModel;

// The daily sign-in: one request; the site's yes falls as the credits picture with its message a second later,
// its no (or no answer) shows as an alert at once.
class HVSignInView {
 public:
  static constexpr double kAlertDelay = 1.0;

  static void HVSignView();
  static void showResult(const std::shared_ptr<HVBaseModel>& model);
};

}  // namespace hv
