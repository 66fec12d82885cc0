/*
 * Lays out the settings form at fixed offsets and saves the gender and picture through the avatar
 * editor. The gender buttons write the choice into sex_, doUpdateChangeInfo hands it to the
 * editor, and saveFinished takes the reply, leaving the screen only on success. The save button's
 * selected state doubles as the "saving" flag: it is set before the save starts and cleared in
 * both callbacks.
 */
#include "account/user/HVUserSettingViewController.h"

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSexBtnView.h"

namespace hv {

// A gender missing from the route counts as "0".
HVUserSettingViewController::HVUserSettingViewController(const route::UserSetting& args)
    : emailStr_(args.emailStr.value_or("")), sex_(args.sex.value_or("0")) {}

std::shared_ptr<HVModuleModel> HVUserSettingViewController::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString("change_me_title");
  return module;
}

void HVUserSettingViewController::loadComponent() {
  const ui::Rect body = bodyFrame();
  auto* content = new ui::View(body);
  content->setBackgroundColor(ui::Color::white());
  view()->addSubview(content);
  // The setting switches the e-mail off, hence the negation.
  const bool email = !HVUserData::sharedInstance().userSettings().plugcheckCloseEmail();
  std::vector<const char*> titles{"change_me_email", "change_me_user", "change_me_icon", "change_me_sex"};
  if (!email) titles.erase(titles.begin());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    HVAvatarEditor::addRowTitle(content, 20 + 60.0 * static_cast<double>(i), HVLocalizedString(titles[i]), 40);
  }
  // Without the e-mail row the others move up one step of 60. The name's value then goes from y 80
  // to 20, level with its title, which has become row 0 at 20 + 60 * 0. A new row has to follow
  // both the title loop and this shift.
  const double d = email ? 0 : -60;
  const double W = body.width();
  const auto value = [&](double y, const std::string& text) {
    auto* label = new ui::Label(ui::Rect{85, y, W - 100, 20});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ui::Color::skin("fr_forum_text6_normal_color"));
    label->setText(text);
    content->addSubview(label);
  };
  if (email) value(20, emailStr_);
  value(80 + d, HVUserData::sharedInstance().currentUserValue("userName").value_or(""));
  avatarEditor_ = std::make_unique<HVAvatarEditor>(this, content, 130 + d, 220, "change_me_take_photo",
                                                   "change_me_get_photo");
  sexBtnView_ = new HVSexBtnView(ui::Rect{80, 188 + d, W - 85, 44});
  sexBtnView_->setSexButtonString(sex_);
  // The choice lives only in this screen until a save succeeds.
  sexBtnView_->setSexBlock([this](const std::string& code) { sex_ = code; });
  content->addSubview(sexBtnView_);
  saveButton_ = new ui::Button(ui::Rect{(W - 60) / 2, 250 + d, 60, 30});
  saveButton_->setTitle(HVLocalizedString("change_me_save"));
  saveButton_->setTitle(HVLocalizedString("change_me_saving"), ui::StateSelected);
  saveButton_->titleLabel()->setFont(ui::Font::systemFont(12));
  saveButton_->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"));
  saveButton_->setBackgroundImage(ui::Image::named("fr_forum_personal_set_icon1_n.png"));
  saveButton_->addAction([this](ui::Control&) { doUpdateChangeInfo(); }, ui::TouchUpInside);
  content->addSubview(saveButton_);
}

void HVUserSettingViewController::doUpdateChangeInfo() {
  // A tap during a running save is dropped, so one save is under way at a time.
  if (saveButton_->isSelected()) return;
  saveButton_->setSelected(true);
  avatarEditor_->save(
      sex_,
      [this](const std::string& errorInfo) {
        saveButton_->setSelected(false);
        HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"), errorInfo);
      },
      [this](const std::shared_ptr<HVBaseModel>& model) { saveFinished(model); });
}

void HVUserSettingViewController::saveFinished(const std::shared_ptr<HVBaseModel>& model) {
  // Released before the reply is judged, so the member can try again after a refusal.
  saveButton_->setSelected(false);
  if (!model || !model->rs) {
    // The site's own text is shown only when the reply asks for an alert and carries one;
    // otherwise, also for a null model, the general failure text appears.
    const bool own = model && model->alert && model->errorInfo;
    HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"),
                             own ? *model->errorInfo : HVLocalizedString("change_me_save_no"));
    return;
  }
  // Reset only after success, so a refused save leaves the editor's mark as it was.
  avatarEditor_->setUpDateImage(false);
  auto& session = HVUserData::sharedInstance();
  session.setSex(sex_, std::nullopt, std::nullopt, session.currentUid());
  HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"), HVLocalizedString("change_me_save_yes"));
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
