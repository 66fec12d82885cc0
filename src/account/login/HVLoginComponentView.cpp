/*
 * Lays out the login page in one scroll view and runs its requests. The constructor stacks the
 * fields, the sign-up buttons and the social logins downwards, with _loginViewHH carrying the
 * height reached so far. Login and guest sign-up go to the global queue as operations whose result
 * callbacks end the busy state, then leave the page, open the phone check or show an alert. The
 * selected state of the two busy buttons doubles as the in-flight flag, so neither request starts
 * while the other runs. A passed phone check comes back as a notification that calls Dologin
 * again.
 */
#include "account/login/HVLoginComponentView.h"

#include "account/login/HVLoginControls.h"
#include "api/HVLoginService.h"
#include "api/HVPlatformLoginHelp.h"
#include "api/HVRegistService.h"
#include "api/HVSocialLibraries.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

constexpr const char* kSettingType = "setting";
constexpr int kQQTag = 20;
constexpr int kWeChatTag = 30;

bool onBrevantSite() {
  const boost::json::value holvan(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
  return textOf(hv_getObjectForKey(holvan, "forum_PoweredBy")) == "brevant";
}

ui::Label* label(const ui::Rect& frame, const std::string& key, double size, const std::string& colour) {
  auto* label = new ui::Label(frame);
  label->setText(HVLocalizedString(key));
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(ui::Color::skin(colour));
  return label;
}

}  // namespace

HVLoginComponentView::HVLoginComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double W = ui::Screen::main().bounds().width();
  _loginView = new ui::ScrollView(ui::Rect{0, 0, W, frame.height()});
  _loginView->setDelegate(this);
  // Added before the fields so that it lies beneath them and gets the taps that miss them.
  _background = new ui::Button(ui::Rect{0, 0, W, frame.height()});
  _background->addAction([this](ui::Control&) { doCloseLoginKeyBoard(); }, ui::TouchUpInside);
  _loginView->addSubview(_background);
  addSubview(_loginView);
  buildFields(W);
  // The bottom edge of the login button, 140 + 35. The order of the next steps matters, as the
  // social logins start at the height buildRegistButtons leaves. With sign-up and both social
  // logins: 175 + 65 = 240, then 40 for the header and 46 for each button give 372, unless the
  // frame is taller.
  _loginViewHH = 175;
  buildRegistButtons(W);
  _loginViewHH = std::max(initPlatformView(W, _loginViewHH), frame.height());
  _loginView->setContentSize({W, _loginViewHH});
  // The full height is known only now; without this, taps on empty space below the first frame
  // would not close the keyboard.
  _background->setFrame({0, 0, W, _loginViewHH});

  const auto keyboard = [this](const HVNotification& n) { keyboardWasShown(ui::Keyboard::endFrame(n).height()); };
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, keyboard);
  HVNotificationCenter::addObserver(this, ui::Keyboard::DidChangeFrameNotification, keyboard);
  // Posted by the phone page after a passed check, with the number and code as userInfo.
  HVNotificationCenter::addObserver(this, "HVMobileTestLogin", [this](const HVNotification& n) {
    Dologin(n.userInfo);
  });
}

// The observers capture this, so they must go before the page does. The login flag is cleared here
// so that it falls whichever way the page is left.
HVLoginComponentView::~HVLoginComponentView() {
  HVNotificationCenter::removeObserver(this);
  HVUserData::sharedInstance().setIsLoginNow(false);
}

void HVLoginComponentView::buildFields(double W) {
  _loginView->addSubview(loginFieldFrame({20, 15, W - 40, 40}));
  _loginUserField = loginField({30, 15, W - 60, 40}, "login_regist_login_zhanghao", this);
  _loginView->addSubview(_loginUserField);
  _loginView->addSubview(loginFieldFrame({20, 70, W - 40, 40}));
  _loginPassWordField = loginField({30, 70, W - 60, 40}, "login_regist_password", this);
  _loginPassWordField->setSecureTextEntry(true);
  _loginView->addSubview(_loginPassWordField);

  auto* forgot = label({20, 112, W - 40, 20}, "login_regist_login_getpass", 14, "fr_forum_text6_normal_color");
  forgot->setTextAlignment(ui::TextAlignment::Right);
  _getPassWordLab = forgot;
  // The label only draws the text; this button lies over it, added later, and takes the tap. Both
  // have to be hidden together.
  _getPassWord = new ui::Button(ui::Rect{20, 110, W - 40, 20});
  _getPassWord->addAction([this](ui::Control&) { getPassWordFromWeb(); }, ui::TouchUpInside);
  // The entry is dropped only when both conditions hold. On other sites an empty foundUrl is no
  // obstacle, because getPassWordFromWeb then builds an address from the site's own domain.
  const bool noRecovery =
      onBrevantSite() && isEmpty(HVUserData::sharedInstance().userSettings().foundUrl().value_or(""));
  _getPassWordLab->setHidden(noRecovery);
  _getPassWord->setHidden(noRecovery);
  _loginView->addSubview(_getPassWordLab);
  _loginView->addSubview(_getPassWord);

  _loginButton = loginButton({20, 140, W - 40, 35}, "login_regist_login", "login_regist_logining");
  _loginButton->addAction([this](ui::Control&) { Dologin(); }, ui::TouchUpInside);
  _loginButtonWaittingIcon = loginSpinner(*_loginButton, {12, 5, 25, 25});
  _loginView->addSubview(_loginButton);
}

void HVLoginComponentView::buildRegistButtons(double W) {
  const auto settings = HVUserData::sharedInstance().userSettings();
  // Without sign-up _registButton and _registFastBtn stay null, which is why Dologin and
  // goFastLogin test the latter before using it. The social logins then start at 175 + 35 = 210.
  if (!settings.allowRegister()) {
    _loginViewHH += 35;
    return;
  }
  _registButton = loginButton({W / 2 - 50, 195, 100, 30}, "login_regist_regist", "login_regist_regist");
  _registButton->addAction([this](ui::Control&) { goToRegistView(); }, ui::TouchUpInside);
  _loginView->addSubview(_registButton);
  if (settings.isFastRegister()) {
    // Three equal gaps around two buttons of 100. For W = 320 the gap is 40: the first button
    // spans 40 to 140, the second 180 to 280.
    const double gap = (W - 200) / 3;
    _registButton->setFrame({gap, 195, 100, 30});
    _registFastBtn = loginButton({W / 2 + gap / 2, 195, 100, 30}, "login_regist_regist_fast", "login_regist_logining");
    _registFastBtn->addAction([this](ui::Control&) { goFastLogin(); }, ui::TouchUpInside);
    _registFastWaittingIcon = loginSpinner(*_registFastBtn, {2, 5, 20, 20});
    _loginView->addSubview(_registFastBtn);
  }
  _loginViewHH += 65;
}

// Adds the social logins from y downwards and returns the y below them, or y unchanged when
// neither can be offered, so that no header stands alone.
double HVLoginComponentView::initPlatformView(double W, double y) {
  const auto settings = HVUserData::sharedInstance().userSettings();
  auto& social = HVSocialLibraries::shared();
  bool qq = settings.plugcheckQQ();
  // That platform logs in through the QQ app itself, so it needs the app and its id.
  if (qq && onBrevantSite())
    qq = !isEmpty(HVGetInfoDicKeyWithStr("fr_tencent_appid")) && social.isInstalled(HVSocialLibraries::App::QQ);
  const bool weChat = settings.plugcheckWeChat() && social.isInstalled(HVSocialLibraries::App::WeChat);
  if (!qq && !weChat) return y;

  // The two lines flank a header 90 wide. For W = 320 each is 95 long: 20 to 115, the header 115
  // to 205, then 205 to 300.
  const double line = (W - 130) / 2;
  for (const double x : {20.0, W / 2 + 45}) {
    auto* wire = new ui::ImageView(ui::Rect{x, y + 10, line, 1});
    wire->setImage(ui::Image::named("fr_forum_wire.png"));
    _loginView->addSubview(wire);
  }
  auto* header = label({W / 2 - 45, y, 90, 20}, "login_regist_platform", 12, "fr_forum_text4_normal_color");
  header->setTextAlignment(ui::TextAlignment::Center);
  _loginView->addSubview(header);
  y += 40;

  // Holds y by reference and moves it on by 46, the height of 36 plus a gap of 10, so the second
  // button lands under the first, or takes its place when there is no QQ login. The click action
  // copies tag because it outlives this call.
  const auto platformButton = [&](int tag, const char* icon, double labelWidth, const char* key) {
    auto* button = new ui::Button(ui::Rect{W / 2 - 99, y, 188, 36});
    button->setTag(tag);
    button->setBackgroundImage(stretchedFromMiddle("fr_forum_ico64_n.png"));
    button->setBackgroundImage(stretchedFromMiddle("fr_forum_ico64_n.png"), ui::StateHighlighted);
    button->addAction([this, tag](ui::Control&) { doExotericTerraceButtonClickUp(tag); }, ui::TouchUpInside);
    auto* image = new ui::ImageView(ui::Rect{W / 2 - 59, y + 4, 28, 28});
    image->setImage(ui::Image::named(icon));
    // The picture and the title are siblings lying over the button, not its children, so they have
    // to let taps through to it.
    image->setUserInteractionEnabled(false);
    auto* title = label({W / 2 - 24, y, labelWidth, 36}, key, 18, "fr_forum_text6_normal_color");
    title->setUserInteractionEnabled(false);
    _loginView->addSubview(button);
    _loginView->addSubview(image);
    _loginView->addSubview(title);
    y += 46;
  };
  if (qq) platformButton(kQQTag, "fr_forum_ico65_n", 104, "login_regist_platformQQ");
  if (weChat) platformButton(kWeChatTag, "fr_forum_ico66_n", 80, "login_regist_platformWX");
  return y;
}

std::shared_ptr<HVModuleModel> HVLoginComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  // Until the page has an element with a model, the bar gets no title from here.
  if (element() && element()->model) module->title = element()->model->title;
  auto setting = std::make_shared<HVComponentModel>();
  setting->type = kSettingType;
  setting->style = "default";
  setting->title = HVLocalizedString("system_set_icon_title");
  module->rightTopbarList.push_back(setting);
  return module;
}

void HVLoginComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == kSettingType)
    HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(element() ? element()->model : nullptr,
                                                                              nullptr);
}

bool HVLoginComponentView::checkLoginInfoIsOK() {
  if (_loginUserField->text().empty()) {
    showLoginAlert(HVLocalizedString("login_regist_login_zhanghao"));
    return false;
  }
  if (_loginPassWordField->text().empty()) {
    showLoginAlert(HVLocalizedString("login_regist_password"));
    return false;
  }
  return true;
}

// Serves both the login button and the phone page's notification. The checks come before anything
// is stored or started, so a hand-back that arrives with an empty field or during a running
// request is dropped.
void HVLoginComponentView::Dologin(const std::optional<boost::json::object>& mobileDic) {
  doCloseLoginKeyBoard();
  if (!checkLoginInfoIsOK()) return;
  if (_loginButton->isSelected() || (_registFastBtn && _registFastBtn->isSelected())) return;
  // Kept for later attempts: a press of the login button passes none and sends the last checked
  // number and code again. Before the first hand-back both go out as nullopt.
  if (mobileDic) _mobileDic = mobileDic;
  startBusy(*_loginButton, *_loginButtonWaittingIcon);
  if (!_loginService) _loginService = std::make_shared<HVLoginService>();
  const auto value = [this](const char* key) -> std::optional<std::string> {
    return _mobileDic ? textIfPresent(_mobileDic->if_contains(key)) : std::nullopt;
  };
  // Read here: the queue thread never touches the fields.
  auto op = HVInvocationOperation::create(
      owner_,
      [service = _loginService, name = _loginUserField->text(), password = _loginPassWordField->text(),
       mobile = value("HVMobileTest_mobile"), code = value("HVMobileTest_code")] {
        return service->loginAppWithUserName(name, password, "1", mobile, code);
      },
      [this](std::shared_ptr<HVLoginServiceModel> model) {
        // Comes before the outcome is looked at, so the button is usable again in each case. The
        // phone page's hand-back depends on it: Dologin would turn it away while the button is
        // still selected.
        stopBusy(*_loginButton, *_loginButtonWaittingIcon);
        if (model && model->rs) {
          _loginService.reset();
          goBack();
        } else if (model && std::atoi(model->isValidation.c_str()) == 1) {
          // Reached when isValidation reads as the number 1; an empty or non-numeric text gives 0
          // and ends in the alert below.
          HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(true);
        } else {
          // No model at all gives the general request error; a refused login shows the server's
          // text, which is empty if none came.
          showLoginAlert(model ? model->errorInfo.value_or("") : HVLocalizedString("request_error_normal"));
        }
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Registers with empty name and password and no phone data, and needs nothing from the fields. It
// is turned away while either request runs, or when the page has no fast button.
void HVLoginComponentView::goFastLogin() {
  doCloseLoginKeyBoard();
  if (!_registFastBtn || _registFastBtn->isSelected() || _loginButton->isSelected()) return;
  startBusy(*_registFastBtn, *_registFastWaittingIcon);
  auto op = HVInvocationOperation::create(
      owner_,
      [] { return HVRegistService().registAppWithUserName("", "", "", std::nullopt, std::nullopt); },
      [this](std::shared_ptr<HVRegistServiceModel> model) {
        stopBusy(*_registFastBtn, *_registFastWaittingIcon);
        if (model && model->rs) {
          goBack();
          return;
        }
        // The server's text is shown only if the model asks for an alert; otherwise, and with no
        // model, the general failure text is used.
        showLoginAlert(model && model->alert ? model->errorInfo.value_or("")
                                             : HVLocalizedString("login_regist_regist_fastfail"));
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVLoginComponentView::goToRegistView() {
  const auto settings = HVUserData::sharedInstance().userSettings();
  // A web sign-up page wins over the phone check, and the phone check over the plain form, which
  // opens here without phone data.
  if (const auto web = settings.wapRegisterUrl(); !web.empty()) {
    openUrlWithUrl(web);
  } else if (settings.plugcheckMobileTest()) {
    HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(false);
  } else {
    HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(std::nullopt);
  }
}

void HVLoginComponentView::getPassWordFromWeb() {
  auto url = HVUserData::sharedInstance().userSettings().foundUrl().value_or("");
  if (url.empty()) {
    const boost::json::value holvan(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
    url = textOf(hv_getObjectForKey(holvan, "holvanRequestDominUrl")) + "/ferrun/app/web/index.php?r=user/getpwd";
  }
  HVNavigationHelper::HVNavigationHelperPushToWebViewWithUrl(url);
}

void HVLoginComponentView::doExotericTerraceButtonClickUp(int tag) {
  if (tag == kQQTag) HVNavigationHelper::HVNavigationHelperPushToExotericTerraceLoginPage();
  if (tag == kWeChatTag) HVPlatformLoginHelp::sharedInstance().postWeChatLoginRequest();
}

// Gives up focus on both fields, so callers need not know which one is being edited. Scrolling, a
// tap on the background and both requests end up here.
void HVLoginComponentView::doCloseLoginKeyBoard() {
  _loginUserField->resignFirstResponder();
  _loginPassWordField->resignFirstResponder();
}

void HVLoginComponentView::keyboardWasShown(double keyboardHeight) {
  // Room to scroll the lower controls clear of the keyboard. It is counted from _loginViewHH, not
  // from the present content size, so repeated notifications do not add up: a page of 480 with a
  // keyboard of 216 gives 696 each time.
  _loginView->setContentSize({_loginView->w(), keyboardHeight + _loginViewHH});
}

}  // namespace hv
