/*
 * Checks a phone number in two requests: one has a code sent to it, the other submits number and
 * code together. _didGetTest and _didGoTest each hold back a second request of their own kind. One
 * repeating timer, parked in the distant future while idle, counts down until a new code may be
 * asked for. After a passed check the page pops itself and hands number and code on, to the login
 * page by notification or to a newly pushed sign-up form.
 */
#include "account/login/HVMobileTestComponentView.h"

#include <regex>

#include "account/login/HVLoginControls.h"
#include "api/HVMobileTestService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/AnimationClock.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

constexpr const char* kReadyColour = "fr_forum_text6_normal_color";
constexpr const char* kWaitingColour = "fr_forum_text4_flat_other_normal_color";
// The floor for shrinking: a title in font 14 goes down to 9.8 at the smallest.
constexpr double kSmallestTitleScale = 0.7;
// Taken off both sides, which leaves 72 of the button's 80 for the title.
constexpr double kCodeTitleMargin = 4;

ui::TextField* numberField(const ui::Rect& frame, const std::string& key, ui::TextFieldDelegate* delegate) {
  auto* field = loginField(frame, key, delegate);
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  return field;
}

void toast(const char* key) { HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString(key), 1); }

}  // namespace

// Two rows of the same measure, a framed field and its button. For W = 320 the frame spans 15 to
// 210 and the button 225 to 305.
HVMobileTestComponentView::HVMobileTestComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  addSubview(loginFieldFrame({15, 30, W - 125, 40}));
  _mobileField = numberField({25, 30, W - 145, 40}, "mobile_test_mobile", this);
  addSubview(_mobileField);
  _getTestBtn = new ui::Button(ui::Rect{W - 95, 30, 80, 40});
  for (const unsigned state : {ui::StateNormal, ui::StateSelected, ui::StateHighlighted})
    _getTestBtn->setBackgroundImage(stretchableImageWithImage("fr_forum_ico64_n.png"), state);
  _getTestBtn->setTitleColor(ui::Color::skin(kReadyColour), ui::StateHighlighted);
  _getTestBtn->titleLabel()->setFont(ui::Font::systemFont(14));
  // The countdown's "(120)后重发" is wider than the button's frame in that font: it draws smaller, clear of the
  // frame's rounded border, rather than cut.
  _getTestBtn->setContentEdgeInsets({0, kCodeTitleMargin, 0, kCodeTitleMargin});
  _getTestBtn->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  _getTestBtn->titleLabel()->setMinimumScaleFactor(kSmallestTitleScale);
  setCodeButtonTitle(HVLocalizedString("mobile_test_get_test"), kReadyColour);
  _getTestBtn->addAction([this](ui::Control&) { getMobileTestCode(); }, ui::TouchUpInside);
  addSubview(_getTestBtn);

  addSubview(loginFieldFrame({15, 100, W - 125, 40}));
  _testField = numberField({25, 100, W - 145, 40}, "mobile_test_test", this);
  addSubview(_testField);
  _goTestBtn = new ui::Button(ui::Rect{W - 95, 100, 80, 40});
  _goTestBtn->setBackgroundImage(stretchableImageWithImage("fr_forum_login_button2_n.png"));
  for (const unsigned state : {ui::StateSelected, ui::StateHighlighted})
    _goTestBtn->setBackgroundImage(stretchableImageWithImage("fr_forum_login_button2_h.png"), state);
  for (const unsigned state : {ui::StateNormal, ui::StateHighlighted})
    _goTestBtn->setTitleColor(ui::Color::skin("fr_forum_text1_normal_color"), state);
  _goTestBtn->titleLabel()->setFont(ui::Font::systemFont(17));
  for (const unsigned state : {ui::StateNormal, ui::StateSelected})
    _goTestBtn->setTitle(HVLocalizedString("mobile_test_go_test"), state);
  _goTestBtn->addAction([this](ui::Control&) { goMobileTest(); }, ui::TouchUpInside);
  addSubview(_goTestBtn);

  // The timer holds only an owner guard, so a tick after the page went does nothing.
  _timer = ui::Timer::scheduledTimerWithTimeInterval(1.0, true, owner_.guard([this](ui::Timer&) { timerAction(); }));
  // Parked at once, because no countdown runs yet. The same timer is later woken by a new fire
  // date instead of being made anew.
  _timer->setFireDate(ui::Timer::kDistantFuture);
}

HVMobileTestComponentView::~HVMobileTestComponentView() { _timer->invalidate(); }

void HVMobileTestComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  // Decides in checkDone who gets the checked number; without an element the page counts as part
  // of sign-up.
  _fromLogin = element && element->loginMobileTest;
}

std::shared_ptr<HVModuleModel> HVMobileTestComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  if (element() && element()->model) module->title = element()->model->title;
  return module;
}

void HVMobileTestComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == "setting")
    HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(element() ? element()->model : nullptr,
                                                                              nullptr);
}

bool HVMobileTestComponentView::isValidateMobile(const std::string& mobile) {
  // Three leading digits and eight more, 11 in all, matched over the whole text. The class after
  // 15 is a double negative: a digit other than 4, so the prefix 155 passes and 154 fails. Static,
  // so the pattern is compiled once.
  static const std::regex pattern(R"(^((13[0-9])|(15[^4,\D])|(18[0,0-9])|(17[0,0-9]))\d{8}$)");
  return std::regex_match(mobile, pattern);
}

// Run before both requests, since the number may have been edited after the code was asked for.
bool HVMobileTestComponentView::checkMobileTestIsOK() {
  const auto mobile = _mobileField->text();
  if (isEmpty(mobile)) {
    toast("mobile_test_mobile");
    return false;
  }
  if (!isValidateMobile(mobile)) {
    toast("mobile_test_fail_mobile");
    return false;
  }
  return true;
}

void HVMobileTestComponentView::setCodeButtonTitle(const std::string& title, const std::string& colourKey) {
  _getTestBtn->setTitleColor(ui::Color::skin(colourKey));
  for (const unsigned state : {ui::StateNormal, ui::StateSelected}) _getTestBtn->setTitle(title, state);
}

void HVMobileTestComponentView::getMobileTestCode() {
  if (_didGetTest || !checkMobileTestIsOK()) return;
  // Stays set from here until the request fails or the countdown ends, so further presses do
  // nothing in between. The colour changes right away, the title only with the first tick.
  _didGetTest = true;
  _numTime = kCountdownSeconds;
  _getTestBtn->setTitleColor(ui::Color::skin(kWaitingColour));
  if (!_mobileTestService) _mobileTestService = std::make_shared<HVMobileTestService>();
  auto op = HVInvocationOperation::create(
      owner_,
      [service = _mobileTestService, mobile = _mobileField->text()] { return service->getMobileCodeWithMobile(mobile); },
      [this](std::shared_ptr<HVBaseModel> model) { codeRequestDone(model); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVMobileTestComponentView::codeRequestDone(const std::shared_ptr<HVBaseModel>& model) {
  if (model && model->rs) {
    _timer->setFireDate(ui::AnimationClock::shared().now());  // a tick now, then every second
    return;
  }
  // The countdown never started, so the title is still the ready one; the colour and the flag are
  // all there is to put back, and the user can try again at once.
  _getTestBtn->setTitleColor(ui::Color::skin(kReadyColour));
  showLoginAlert(model && model->alert ? model->errorInfo.value_or("") : HVLocalizedString("mobile_test_get_test_no"));
  _didGetTest = false;
}

void HVMobileTestComponentView::timerAction() {
  setCodeButtonTitle("(" + std::to_string(_numTime) + ")后重发", kWaitingColour);
  // The test uses the value just shown and then lowers it. At 1 the title reads (1) and 0 is left;
  // the next tick writes (0), fails the test and restores the ready title in the same call. A
  // count of N thus takes N + 1 ticks. The -1 left over is overwritten by the next
  // getMobileTestCode.
  if (_numTime-- > 0) return;
  _didGetTest = false;
  _timer->setFireDate(ui::Timer::kDistantFuture);
  setCodeButtonTitle(HVLocalizedString("mobile_test_get_test"), kReadyColour);
}

void HVMobileTestComponentView::goMobileTest() {
  if (!checkMobileTestIsOK()) return;
  if (isEmpty(_testField->text())) {
    toast("mobile_test_test");
    return;
  }
  if (_didGoTest) return;
  // Set only after the input checks, so a missing number or code cannot leave the button locked.
  _didGoTest = true;
  for (const unsigned state : {ui::StateNormal, ui::StateSelected})
    _goTestBtn->setTitle(HVLocalizedString("mobile_test_go_testing"), state);
  if (!_mobileTestService) _mobileTestService = std::make_shared<HVMobileTestService>();
  auto op = HVInvocationOperation::create(
      owner_,
      [service = _mobileTestService, mobile = _mobileField->text(), code = _testField->text()] {
        return service->goMobileTsetWithMobile(mobile, code);
      },
      [this, mobile = _mobileField->text(), code = _testField->text()](std::shared_ptr<HVBaseModel> model) {
        // Passes on the number and code that were sent, not what the fields hold by now, as they
        // can be edited while the request runs.
        checkDone(model, mobile, code);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVMobileTestComponentView::checkDone(const std::shared_ptr<HVBaseModel>& model, const std::string& mobile,
                                          const std::string& code) {
  // Undone first for every outcome, so a refused code can be corrected and sent again.
  _didGoTest = false;
  for (const unsigned state : {ui::StateNormal, ui::StateSelected})
    _goTestBtn->setTitle(HVLocalizedString("mobile_test_go_test"), state);
  if (!model || !model->rs) {
    showLoginAlert(model ? model->errorInfo.value_or("") : HVLocalizedString("request_error_normal"));
    return;
  }
  // HVLoginComponentView::Dologin looks these two keys up by name; they have to stay the same on
  // both sides.
  const boost::json::object handBack{{"HVMobileTest_mobile", mobile}, {"HVMobileTest_code", code}};
  // Copied to a local because the member goes with the page.
  const bool fromLogin = _fromLogin;
  // This page is gone after the pop: nothing below may touch it.
  if (ui::NavigationController* nav = HVAppGlobals::shared().navigationController())
    nav->popViewControllerAnimated(false);
  if (fromLogin) {
    // The login page listens for this name and sends its login again with the hand-back.
    HVNotificationCenter::postNow({"HVMobileTestLogin", std::nullopt, handBack});
  } else {
    // Pushed after the pop, so the form takes this page's place and going back from it does not
    // lead here.
    HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(handBack);
  }
}

}  // namespace hv
