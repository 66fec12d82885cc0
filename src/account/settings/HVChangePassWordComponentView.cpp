/*
 * Builds the password form in a scroll view and sends the change to the site. Saving closes the
 * keyboard, compares the three texts locally and then queues a single request with copies of the
 * old and new password. The reply either confirms and goes back, or shows an error and leaves the
 * form in place for another try. saving_ covers the time from queueing to the reply.
 */
#include "account/settings/HVChangePassWordComponentView.h"

#include "account/login/HVLoginControls.h"
#include "api/HVChangeUserAndPWService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "platform/AlertView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "widgets/HVAlertView.h"

namespace hv {

HVChangePassWordComponentView::HVChangePassWordComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  auto* scroll = new ui::ScrollView(bounds());
  scroll->setBackgroundColor(ui::Color::fromHexString("ffffff"));
  // The content is 140 higher than the view, which leaves room to scroll the lower fields above
  // the keyboard.
  scroll->setContentSize({W, frame.height() + 140});
  // Must be set before the passwordField calls below, which add their views to it.
  _scrollView = scroll;
  addSubview(scroll);
  // Added first, so it lies behind everything else and receives only taps on empty space, which
  // close the keyboard.
  auto* background = new ui::Button(bounds());
  background->addAction([this](ui::Control&) { doCloseKeyBoard(); }, ui::TouchUpInside);
  scroll->addSubview(background);

  auto* account = new ui::Label(ui::Rect{15, 10, 45, 40});
  account->setFont(ui::Font::systemFont(14));
  account->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  account->setText(HVLocalizedString("change_code_zhanghao"));
  auto* name = new ui::Label(ui::Rect{60, 10, W - 75, 40});
  name->setFont(ui::Font::systemFont(14));
  name->setTextColor(ui::Color::skin("fr_forum_text6_normal_color"));
  // Shown as a plain label: the account name is for information and cannot be edited here.
  name->setText(HVUserData::sharedInstance().currentUserValue("userName").value_or(""));
  const double line = ui::Screen::main().hairline();
  auto* separator = new ui::View(ui::Rect{0, 59, W, line});
  separator->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_wire.png")));
  for (ui::View* v : std::initializer_list<ui::View*>{account, name, separator}) scroll->addSubview(v);

  // Fields are 40 high at steps of 60, which leaves gaps of 20. The last ends at 230, 35 above the
  // save button.
  _oldPassWordField = passwordField(70, "change_code_old");
  _newPassWordField = passwordField(130, "change_code_new");
  _repeatPassWordField = passwordField(190, "change_code_repeat");
  _savePassWord = new ui::Button(ui::Rect{(W - 60) / 2, 265, 60, 30});
  _savePassWord->setTitle(HVLocalizedString("change_code_save"));
  _savePassWord->titleLabel()->setFont(ui::Font::systemFont(12));
  _savePassWord->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"));
  _savePassWord->setBackgroundImage(ui::Image::named("fr_forum_personal_set_icon1_n.png"));
  _savePassWord->addAction([this](ui::Control&) { doSavePassWord(); }, ui::TouchUpInside);
  scroll->addSubview(_savePassWord);
}

// The frame goes in before the field so that it is drawn behind it. At W 320 it spans 15 to 305
// and the field 30 to 290.
ui::TextField* HVChangePassWordComponentView::passwordField(double y, const char* placeholderKey) {
  const double W = ui::Screen::main().bounds().width();
  _scrollView->addSubview(loginFieldFrame({15, y, W - 30, 40}));
  auto* field = loginField({30, y, W - 60, 40}, placeholderKey, this);
  field->setFont(ui::Font::systemFont(14));
  field->setTextColor(ui::Color::skin("fr_forum_text3_content_normal_color"));
  field->setSecureTextEntry(true);
  _scrollView->addSubview(field);
  return field;
}

std::shared_ptr<HVModuleModel> HVChangePassWordComponentView::getTopBarButtonModel() {
  // A title on the element's model takes precedence, so no module is offered then. Each pointer is
  // tested first because the element or its model may be absent.
  if (element() && element()->model && element()->model->title) return nullptr;
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString("change_code_title");
  return module;
}

const char* HVChangePassWordComponentView::checkInfoIsOK(const std::string& oldPassword,
                                                         const std::string& newPassword, const std::string& repeat) {
  // This comparison comes first, so "a", "a", "c" is reported as an unchanged password rather than
  // a mismatch, and three empty fields are refused here too. "a", "b", "c" reaches the second
  // test.
  if (oldPassword == newPassword) return "change_code_alert_three";
  if (newPassword != repeat) return "change_code_alert_four";
  return nullptr;
}

void HVChangePassWordComponentView::doSavePassWord() {
  // Comes before the checks, so the keyboard is away when an alert appears.
  doCloseKeyBoard();
  if (const char* refusal =
          checkInfoIsOK(_oldPassWordField->text(), _newPassWordField->text(), _repeatPassWordField->text())) {
    (new ui::AlertView("", HVLocalizedString(refusal), nullptr, HVLocalizedString("HV_AlertSureButtonTitle")))->show();
    return;
  }
  // One change at a time: a second would carry the session the first just ended.
  if (saving_) return;
  // Set only after the checks have passed; a refusal above must not leave the form locked.
  saving_ = true;
  auto op = HVInvocationOperation::create(
      owner_,
      [oldPassword = _oldPassWordField->text(), newPassword = _newPassWordField->text()] {
        return HVChangeUserAndPWService().changePassWordWithOldPass(oldPassword, newPassword);
      },
      [this](std::shared_ptr<HVBaseModel> model) {
        // Cleared first and for every reply, a null one included. goBack may end the page, so no
        // member is touched after it.
        saving_ = false;
        if (model && model->rs) {
          HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("change_code_save_yes"), 1);
          goBack();
        } else {
          // A refusal from the site shows the site's own text; without a model there is none, and
          // the general request error takes its place.
          showLoginAlert(model ? model->errorInfo.value_or("") : HVLocalizedString("request_error_normal"));
        }
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVChangePassWordComponentView::doCloseKeyBoard() {
  // Expects all three fields to exist, which holds once the constructor has finished.
  for (ui::TextField* field : {_oldPassWordField, _newPassWordField, _repeatPassWordField}) field->resignFirstResponder();
}

}  // namespace hv
