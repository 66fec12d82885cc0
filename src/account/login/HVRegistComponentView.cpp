/*
 * Builds the sign-up form, checks the lengths of name and password, and sends the request as an
 * operation on the global queue. A phone number and code checked earlier arrive through
 * setComponetElement, which must run before DoRegist if they are to be sent along. DoRegist takes
 * the button's selected state as the sign of a running request. The text field callbacks pass only
 * the e-mail field's events on to the completion list.
 */
#include "account/login/HVRegistComponentView.h"

#include "account/login/HVLoginControls.h"
#include "api/HVExtParamsModel.h"
#include "api/HVRegistService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"

namespace hv {

HVRegistComponentView::HVRegistComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  _registView = new ui::ScrollView(ui::Rect{0, 0, W, frame.height()});
  _registView->setContentSize({W, frame.height()});
  // Added first, so it lies beneath the fields and catches the taps that land beside them.
  auto* background = new ui::Button(_registView->bounds());
  background->addAction([this](ui::Control&) { doCloseRegistKeyBoard(); }, ui::TouchUpInside);
  _registView->addSubview(background);
  addSubview(_registView);

  // With e-mail the fields stand at 15, 70 and 125 and the button at 185. Without it the password
  // moves up to 70 and the button to 130.
  const bool email = !HVUserData::sharedInstance().userSettings().plugcheckCloseEmail();
  _registView->addSubview(loginFieldFrame({20, 15, W - 40, 40}));
  _registUserField = loginField({30, 15, W - 60, 40}, "login_regist_zhanghao", this);
  _registView->addSubview(_registUserField);
  // The field exists even when e-mail is switched off, only with no height and no frame, because
  // the completion list, DoRegist and the keyboard closing all use it without a null check.
  _registEmailField = loginField({30, 70, W - 60, email ? 40.0 : 0.0}, "login_regist_email", this);
  _registEmailField->setKeyboardType(ui::KeyboardType::ASCIICapable);
  if (email) _registView->addSubview(loginFieldFrame({20, 70, W - 40, 40}));
  _registView->addSubview(_registEmailField);
  const double passwordY = email ? 125 : 70;
  _registView->addSubview(loginFieldFrame({20, passwordY, W - 40, 40}));
  // Starting at 30 with a width of W - 90, the field ends at W - 60, just where the eye button
  // begins.
  _registPassWordField = loginField({30, passwordY, W - 90, 40}, "login_regist_password", this);
  _registPassWordField->setSecureTextEntry(true);
  _registView->addSubview(_registPassWordField);
  _eyeButton = new ui::Button(ui::Rect{W - 60, passwordY, 40, 40});
  _eyeButton->setContentEdgeInsets({10, 2, 10, 5});
  _eyeButton->setImage(ui::Image::named("fr_forum_password_invisible.png"));
  _eyeButton->setImage(ui::Image::named("fr_forum_password_visible"), ui::StateSelected);
  _eyeButton->addAction([this](ui::Control&) { doChangeRegistPassWord(); }, ui::TouchUpInside);
  _registView->addSubview(_eyeButton);

  _registButton = loginButton({20, email ? 185.0 : 130.0, W - 40, 50}, "login_regist_regist", "login_regist_registing");
  _registButton->addAction([this](ui::Control&) { DoRegist(); }, ui::TouchUpInside);
  _registButtonWaittingIcon = loginSpinner(*_registButton, {12, 5, 25, 25});
  _registView->addSubview(_registButton);

  // The list gets the scroll view and the field by reference, so both must be there first. Its box
  // starts 35 below the field's top, at 105.
  _emailSelector = std::make_unique<HVEmailSelector>(*_registView, *_registEmailField,
                                                     ui::Rect{20, _registEmailField->y() + 35, W - 40, 80});

  // The form scrolls clear of the keyboard as it rises and whenever its height changes.
  const auto keyboardWasShown = [this](const HVNotification& n) {
    // The sum starts from the view's own height, not from the last content size, so repeated
    // notices don't add up: a view 480 high with a keyboard of 216 gives 696 each time.
    if (!_registView->isHidden())
      _registView->setContentSize({_registView->w(), ui::Keyboard::endFrame(n).height() + _registView->h()});
  };
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, keyboardWasShown);
  HVNotificationCenter::addObserver(this, ui::Keyboard::DidChangeFrameNotification, keyboardWasShown);
}

// The observers hold this view's pointer, so they must be gone before the view is.
HVRegistComponentView::~HVRegistComponentView() { HVNotificationCenter::removeObserver(this); }

void HVRegistComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // An element without phone data, or with an empty dictionary, leaves earlier values in place.
  if (element && element->model && element->model->extParams && !element->model->extParams->mobileDic.empty())
    _mobileDic = element->model->extParams->mobileDic;
}

std::shared_ptr<HVModuleModel> HVRegistComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  if (element() && element()->model) module->title = element()->model->title;
  return module;
}

// Lengths are counted in UTF-16 units: a name needs 3 to 15 and a password 1 to 20. The first
// problem found is the only one shown, so a name of 2 units with an empty password reports the
// name.
bool HVRegistComponentView::checkRegistInfoIsOK() {
  const auto name = utf16Length(_registUserField->text());
  const auto password = utf16Length(_registPassWordField->text());
  const char* problem = name <= 2        ? "login_regist_nameS"
                        : name >= 16     ? "login_regist_nameM"
                        : password == 0  ? "login_regist_password"
                        : password >= 21 ? "login_regist_passNum"
                                         : nullptr;
  if (problem) showLoginAlert(HVLocalizedString(problem));
  return !problem;
}

void HVRegistComponentView::DoRegist() {
  doCloseRegistKeyBoard();
  if (!checkRegistInfoIsOK()) return;
  // One request at a time: a second would only meet "name taken" after the first succeeded.
  if (_registButton->isSelected()) return;
  startBusy(*_registButton, *_registButtonWaittingIcon);
  // Without a phone dictionary both values are nullopt, and the request goes out without them.
  const auto value = [this](const char* key) -> std::optional<std::string> {
    return _mobileDic ? textIfPresent(_mobileDic->if_contains(key)) : std::nullopt;
  };
  // The texts are copied as the operation is created, so the request works on what stood in the
  // form at the tap and doesn't touch the fields.
  auto op = HVInvocationOperation::create(
      owner_,
      [name = _registUserField->text(), password = _registPassWordField->text(), email = _registEmailField->text(),
       mobile = value("HVMobileTest_mobile"), code = value("HVMobileTest_code")] {
        return HVRegistService().registAppWithUserName(name, password, email, mobile, code);
      },
      [this](std::shared_ptr<HVRegistServiceModel> model) {
        // The button is freed before the result is looked at, so a failed sign-up can be sent
        // again. No model at all gets the general request error, while a refusal brings its own
        // text.
        stopBusy(*_registButton, *_registButtonWaittingIcon);
        if (model && model->rs) {
          HVNavigationHelper::HVNavigationHelperPushToRegistCompleteView();
        } else {
          showLoginAlert(model ? model->errorInfo.value_or("") : HVLocalizedString("request_error_normal"));
        }
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// The field starts hidden and the button unselected. Selected is set as the opposite of hidden, so
// the icon can't drift from the field's state.
void HVRegistComponentView::doChangeRegistPassWord() {
  _registPassWordField->resignFirstResponder();
  _registPassWordField->setSecureTextEntry(!_registPassWordField->isSecureTextEntry());
  _eyeButton->setSelected(!_registPassWordField->isSecureTextEntry());
}

bool HVRegistComponentView::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                   const std::string& replacement) {
  // This runs before the edit, so the list gets the range and the replacement rather than the
  // finished text. Returning true lets the edit through.
  if (&field == _registEmailField) _emailSelector->fieldWillChange(range, replacement);
  return true;
}

bool HVRegistComponentView::textFieldShouldClear(ui::TextField& field) {
  // Clearing is reported as an empty text, since this callback brings no range or replacement.
  if (&field == _registEmailField) _emailSelector->textFieldHasChangeToText("");
  return true;
}

void HVRegistComponentView::textFieldDidEndEditing(ui::TextField& field) {
  if (&field == _registEmailField) _emailSelector->setHidden(true);
}

// Which field has the keyboard isn't tracked, so all three are asked to give it up.
void HVRegistComponentView::doCloseRegistKeyBoard() {
  _registUserField->resignFirstResponder();
  _registEmailField->resignFirstResponder();
  _registPassWordField->resignFirstResponder();
}

}  // namespace hv
