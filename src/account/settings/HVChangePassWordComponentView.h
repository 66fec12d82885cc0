#pragma once
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/TextField.h"

namespace hv {

// Changes the member's password: the old one and the new one twice. The site answers with a new session, which
// is stored as a fresh login.
class HVChangePassWordComponentView : public HVBaseComponentView, public ui::TextFieldDelegate {
  Q_OBJECT
 public:
  explicit HVChangePassWordComponentView(const ui::Rect& frame);

  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void doSavePassWord();
  // The key of the refusal, or nullptr when the texts may be sent.
  static const char* checkInfoIsOK(const std::string& oldPassword, const std::string& newPassword,
                                   const std::string& repeat);

 private:
  ui::TextField* passwordField(double y, const char* placeholderKey);
  void doCloseKeyBoard();

  HVOwner owner_;
  ui::View* _scrollView = nullptr;
  ui::TextField* _oldPassWordField = nullptr;
  ui::TextField* _newPassWordField = nullptr;
  ui::TextField* _repeatPassWordField = nullptr;
  ui::Button* _savePassWord = nullptr;
  bool saving_ = false;
};

}  // namespace hv
