/*
 * Lays out the profile form shown after a sign-up and saves it through the avatar editor. The
 * constructor fills the text lists, and loadView then reads them by position, so the order of the
 * keys and the indices used later belong together. The gender buttons write their choice into
 * sex_, which doUpdateInfo hands to the editor's save; the answer comes back either as an error
 * text or as a model for saveFinished. Leaving for later and a successful save both end in
 * doGoBack.
 */
#include "account/login/HVRegistCompleteViewController.h"

#include <QApplication>
#include <QTimer>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSexBtnView.h"

namespace hv {

namespace {
constexpr double kRegistCompleteFirstRow = 118;
constexpr double kRegistCompleteRowGap = 60;
}  // namespace

// Later code picks these texts by index: titles_[0] and titles_[1] are the greeting, titles_[2]
// and titles_[3] the two buttons, and rowNames_ runs name, avatar, gender from top to bottom.
// Reordering the keys moves texts to the wrong place without any error.
void HVRegistCompleteViewController::initFromRegist() {
  for (const char* key : {"login_complete_regist_seccuss", "login_complete_write_info", "login_complete_see_later",
                          "login_complete_save_info"}) {
    titles_.push_back(HVLocalizedString(key));
  }
  for (const char* key : {"login_complete_user_name", "login_complete_user_icon", "login_complete_user_sex"}) {
    rowNames_.push_back(HVLocalizedString(key));
  }
}

void HVRegistCompleteViewController::loadView() {
  HVBaseViewController::loadView();
  const ui::Rect screen = ui::Screen::main().bounds();
  const double W = screen.width();
  loadTopBar(view());
  scrollView_ = new ui::ScrollView(ui::Rect{0, kBarHeight, W, screen.height() - kBarHeight});
  scrollView_->setBackgroundColor(ui::Color::white());
  // The content is 150 taller than the view, so the form can scroll even where its rows would fit.
  scrollView_->setContentSize({W, scrollView_->h() + 150});
  view()->addSubview(scrollView_);
  loadGreeting(scrollView_);
  // Row titles stand at 118, 178 and 238. The controls beside them derive their places from the
  // same two constants, so a changed gap moves titles and controls together.
  for (std::size_t i = 0; i < rowNames_.size(); ++i) {
    HVAvatarEditor::addRowTitle(scrollView_, kRegistCompleteFirstRow + kRegistCompleteRowGap * static_cast<double>(i),
                                rowNames_[i], 42);
  }
  auto* name = new ui::Label(ui::Rect{85, kRegistCompleteFirstRow, W - 100, 20});
  name->setFont(ui::Font::systemFont(14));
  name->setTextColor(ui::Color::skin("fr_forum_text6_normal_color"));
  name->setText(HVUserData::sharedInstance().currentUserValue("userName").value_or(""));
  scrollView_->addSubview(name);
  const double iconRow = kRegistCompleteFirstRow + kRegistCompleteRowGap;
  avatarEditor_ = std::make_unique<HVAvatarEditor>(this, scrollView_, iconRow - 10, 230, "login_complete_take_photo",
                                                   "login_complete_get_photo");
  const double sexRow = iconRow + kRegistCompleteRowGap;
  sexBtnView_ = new HVSexBtnView(ui::Rect{80, sexRow - 12, W - 85, 44});
  sexBtnView_->setSexButtonString(sex_);
  // sex_ starts as "0" and changes only here, so a save made before the block is called sends "0".
  sexBtnView_->setSexBlock([this](const std::string& code) { sex_ = code; });
  scrollView_->addSubview(sexBtnView_);
  // Equal gaps at the left, between the buttons and at the right.
  const double gap = (W - 140) / 3;
  // The gender row at 238 plus 42 and 30 puts both buttons at 310.
  const double buttonsTop = sexRow + 42 + 30;
  seeLaterButton_ = bottomButton(scrollView_, gap, buttonsTop, titles_[2]);
  seeLaterButton_->addAction([this](ui::Control&) { doGoBack(); }, ui::TouchUpInside);
  // This skips the first gap, the 70-wide first button and the second gap. At a width of 320 the
  // gap is 60, so the buttons span 60 to 130 and 190 to 260, with 60 left at the right.
  saveButton_ = bottomButton(scrollView_, 2 * gap + 70, buttonsTop, titles_[3]);
  saveButton_->addAction([this](ui::Control&) { doUpdateInfo(); }, ui::TouchUpInside);
}

void HVRegistCompleteViewController::loadTopBar(ui::View* root) {
  const double W = ui::Screen::main().bounds().width();
  auto* bar = new ui::View(ui::Rect{0, 0, W, kBarHeight});
  bar->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  root->addSubview(bar);
  auto* title = new ui::Label(ui::Rect{44, 20, W - 88, 44});
  title->setFont(ui::Font::boldSystemFont(18));
  title->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setText(HVLocalizedString("login_complete_regist_title"));
  bar->addSubview(title);
}

void HVRegistCompleteViewController::loadGreeting(ui::View* scroll) {
  const double W = ui::Screen::main().bounds().width();
  auto* picture = new ui::ImageView(ui::Rect{(W - 234) / 2, 19, 234, 34});
  picture->setImage(ui::Image::named("fr_forum_login__succeed.png"));
  scroll->addSubview(picture);
  // The label takes the picture's own frame and is added after it, so the text lies over the
  // picture.
  auto* first = new ui::Label(picture->frame());
  first->setFont(ui::Font::boldSystemFont(15));
  first->setTextAlignment(ui::TextAlignment::Center);
  first->setText(titles_[0]);
  scroll->addSubview(first);
  auto* second = new ui::Label(ui::Rect{10, 60, W - 20, 30});
  second->setFont(ui::Font::systemFont(15));
  second->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  second->setTextAlignment(ui::TextAlignment::Center);
  second->setText(titles_[1]);
  scroll->addSubview(second);
  auto* wire = new ui::ImageView(ui::Rect{0, 100, W, ui::Screen::main().hairline()});
  wire->setImage(ui::Image::named("fr_forum_wire.png.png"));
  scroll->addSubview(wire);
}

// The width of 70 is also built into loadView's sums (140 for two buttons, 70 for the step to the
// second), so change them together. The caller attaches the action.
ui::Button* HVRegistCompleteViewController::bottomButton(ui::View* scroll, double x, double y,
                                                         const std::string& title) {
  auto* button = new ui::Button(ui::Rect{x, y, 70, 35});
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  button->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"));
  button->setBackgroundImage(ui::Image::named("fr_forum_personal_set_icon1_n.png"));
  scroll->addSubview(button);
  return button;
}

// The posted step captures nothing of this screen and runs in the application's context, so it
// still works once the screen is gone. With no navigation controller the pop is skipped, but the
// helper is still called.
void HVRegistCompleteViewController::doGoBack() {
  // Once the tap or the reply is handled: the pops take this screen and its buttons away.
  QTimer::singleShot(0, qApp, [] {
    if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(false);
    HVNavigationHelper::HVNavigationHelperWriteProfileCompleted();
  });
}

void HVRegistCompleteViewController::doUpdateInfo() {
  // One save at a time: a second would store the same profile again behind the first.
  if (saving_) return;
  // Set before the request starts and cleared in both callbacks. A way out that left it set would
  // make the save button do nothing from then on.
  saving_ = true;
  avatarEditor_->save(
      sex_,
      [this](const std::string& errorInfo) {
        saving_ = false;
        HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"), errorInfo);
      },
      [this](const std::shared_ptr<HVBaseModel>& model) { saveFinished(model); });
}

// The reply's own text is shown only if the model asks for an alert and carries a text; testing
// both here is what makes the dereferences below valid. A missing model or a false rs counts as
// failure and keeps the screen open, so the member can try again.
void HVRegistCompleteViewController::saveFinished(const std::shared_ptr<HVBaseModel>& model) {
  saving_ = false;
  const bool own = model && model->alert && model->errorInfo;
  if (!model || !model->rs) {
    HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"),
                             own ? *model->errorInfo : HVLocalizedString("login_complete_save_fail"));
    return;
  }
  HVAlertViewShowWithTitleAutoDismiss(own ? *model->errorInfo : HVLocalizedString("login_complete_save_seccuss"), 1);
  doGoBack();
}

}  // namespace hv
