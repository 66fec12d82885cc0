#pragma once
#include <boost/json/object.hpp>
#include <memory>
#include <optional>

#include "account/platform/HVPlatformLoginEvents.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

class HVLoginService;
class HVRegistService;

// The login page: name and password, the forgotten-password page, sign-up, a one-tap guest account and the
// social logins. A login the site answers with a phone check goes through the phone page and is sent again
// with the checked number and code.
class HVLoginComponentView : public HVBaseComponentView, public ui::TextFieldDelegate, public ui::ScrollViewDelegate {
  Q_OBJECT
 public:
  explicit HVLoginComponentView(const ui::Rect& frame);
  ~HVLoginComponentView() override;

  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;

  // The phone page's hand-back ({"HVMobileTest_mobile", "HVMobileTest_code"}) or none for the login button.
  void Dologin(const std::optional<boost::json::object>& mobileDic = std::nullopt);
  bool checkLoginInfoIsOK();
  void goFastLogin();
  void goToRegistView();
  void getPassWordFromWeb();
  void doExotericTerraceButtonClickUp(int tag);
  const HVPlatformLoginEvents& platformEvents() const { return platformEvents_; }

  void scrollViewDidScroll(ui::ScrollView&) override { doCloseLoginKeyBoard(); }

 private:
  void buildFields(double W);
  void buildRegistButtons(double W);
  double initPlatformView(double W, double y);
  void doCloseLoginKeyBoard();
  void keyboardWasShown(double keyboardHeight);

  HVOwner owner_;
  HVPlatformLoginEvents platformEvents_;
  std::shared_ptr<HVLoginService> _loginService;
  ui::ScrollView* _loginView = nullptr;
  ui::Button* _background = nullptr;
  ui::TextField* _loginUserField = nullptr;
  ui::TextField* _loginPassWordField = nullptr;
  ui::ImageView* _loginButtonWaittingIcon = nullptr;
  ui::View* _getPassWordLab = nullptr;
  ui::Button* _getPassWord = nullptr;
  ui::Button* _loginButton = nullptr;
  double _loginViewHH = 0;
  ui::Button* _registButton = nullptr;
  ui::Button* _registFastBtn = nullptr;
  ui::ImageView* _registFastWaittingIcon = nullptr;
  std::optional<boost::json::object> _mobileDic;
};

}  // namespace hv
