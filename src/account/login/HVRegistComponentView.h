#pragma once
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "account/login/HVEmailSelector.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace hv {

// The sign-up form: name, e-mail (with completion of common mail domains) and password, and the checked phone
// number when the site asks for one. A new account is logged in and goes on to complete its profile.
class HVRegistComponentView : public HVBaseComponentView, public ui::TextFieldDelegate {
  Q_OBJECT
 public:
  explicit HVRegistComponentView(const ui::Rect& frame);
  ~HVRegistComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;

  void DoRegist();
  bool checkRegistInfoIsOK();
  void doChangeRegistPassWord();
  const HVEmailSelector& emailSelector() const { return *_emailSelector; }

  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 private:
  void doCloseRegistKeyBoard();

  HVOwner owner_;
  ui::ScrollView* _registView = nullptr;
  ui::TextField* _registUserField = nullptr;
  ui::TextField* _registEmailField = nullptr;
  ui::TextField* _registPassWordField = nullptr;
  ui::ImageView* _registButtonWaittingIcon = nullptr;
  ui::Button* _registButton = nullptr;
  ui::Button* _eyeButton = nullptr;
  std::unique_ptr<HVEmailSelector> _emailSelector;
  std::optional<boost::json::object> _mobileDic;
};

}  // namespace hv
