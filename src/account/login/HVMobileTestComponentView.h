#pragma once
#include <memory>
#include <string>

#include "api/HVBaseModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/TextField.h"
#include "platform/Timer.h"

namespace hv {

class HVMobileTestService;

// Proves the member holds a phone number: the site sends a code by SMS (again only after 120 seconds) and
// checks the code typed. Opened from a login, it hands the number and code back to the login page; opened
// from sign-up, it opens the sign-up form with them.
class HVMobileTestComponentView : public HVBaseComponentView, public ui::TextFieldDelegate {
  Q_OBJECT
 public:
  static constexpr int kCountdownSeconds = 120;

  explicit HVMobileTestComponentView(const ui::Rect& frame);
  ~HVMobileTestComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;

  void getMobileTestCode();
  void goMobileTest();
  void timerAction();
  bool checkMobileTestIsOK();
  static bool isValidateMobile(const std::string& mobile);

 private:
  void codeRequestDone(const std::shared_ptr<HVBaseModel>& model);
  void checkDone(const std::shared_ptr<HVBaseModel>& model, const std::string& mobile, const std::string& code);
  void setCodeButtonTitle(const std::string& title, const std::string& colourKey);

  HVOwner owner_;
  ui::TextField* _mobileField = nullptr;
  ui::TextField* _testField = nullptr;
  ui::Button* _getTestBtn = nullptr;
  ui::Button* _goTestBtn = nullptr;
  bool _didGetTest = false;
  bool _didGoTest = false;
  std::shared_ptr<ui::Timer> _timer;
  int _numTime = kCountdownSeconds;
  std::shared_ptr<HVMobileTestService> _mobileTestService;
  bool _fromLogin = false;
};

}  // namespace hv
