/*
 * Builds the browser screen's bar, menu and page body, and keeps them in step with the page shown.
 * loadView creates the widgets, and the other methods use them without checking, so it has to run
 * first. Page events come back through the delegate calls: a finished load replaces the title and
 * the address that copying, sharing and the system browser use, and a button description
 * rearranges the bar's right side. Taps on page-defined buttons are told apart by the type in the
 * button's model, menu picks by their title or by the value behind it.
 */
#include "web/HVWebViewController.h"

#include <QPointer>
#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVPackageInfo.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVTopButton.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/ActionSheet.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Pasteboard.h"
#include "platform/Screen.h"
#include "share/HVShareFerrunHelp.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {
namespace {

constexpr double kCopyToastSeconds = 1.5;
// The order here is the order of the menu's rows. viewDidLoad recognises a pick by comparing it
// with the same localized strings, and webView_go_safari is the one it reaches by falling through.
constexpr const char* kMenuKeys[] = {"webView_copy_link", "webView_go_safari", "webView_go_share", "webView_refresh"};

// Rounded so that positions counted from the right edge, such as width - 44, stay whole numbers.
double screenWidth() { return std::round(ui::Screen::main().bounds().width()); }

// Gives an empty string for a type without an icon, which loadTopBarButtonWithDic takes as the
// sign to look at the title instead.
std::string iconOfType(const std::string& type) {
  static const std::pair<const char*, const char*> kIcons[] = {
      {"fasttext", "fr_forum_top_bar_button21"}, {"fastimage", "fr_forum_top_bar_button22"},
      {"fastaudio", "fr_forum_top_bar_button23"}, {"fastcamera", "fr_forum_top_bar_button24"},
      {"scan", "fr_forum_top_bar_button25"},     {"refresh", "fr_forum_top_bar_button7"}};
  for (const auto& [name, icon] : kIcons) {
    if (type == name) return icon;
  }
  return {};
}

// Takes the pointer by reference so that the member itself becomes null and cannot dangle.
// deleteLater puts the deletion off until the event loop runs again, so a button can be replaced
// while its own tap is still being handled.
void discard(HVTopButton*& button) {
  if (!button) return;
  button->removeFromSuperview();
  button->deleteLater();
  button = nullptr;
}

// The lambda captures nothing, so it holds no pointer to the screen that the pop may destroy.
void popTop() {
  HVAppGlobals::shared().whenNavigationReady([](ui::NavigationController& nav) { nav.popViewControllerAnimated(true); });
}

}  // namespace

// A name that is given but empty is kept; only an absent one falls back to the app's display name,
// and from there to an empty title.
HVWebViewController::HVWebViewController(const std::string& url, const std::optional<std::string>& name)
    : url_(stringByAddingAddressEscapes(url)), name_(name ? *name : HVPackageInfo::displayName().value_or("")) {}

HVWebViewController::~HVWebViewController() {
  // The component holds this screen as a plain pointer, so it is cleared in case the view outlives
  // the screen. The QPointer is null when the view went first.
  if (webAppComponentView_) webAppComponentView_->setDelegate(nullptr);
  if (isFull()) endFullScreen();
}

void HVWebViewController::loadView() {
  HVBaseCustomViewController::loadView();
  ui::View* page = view();
  page->setBackgroundColor(ui::Color());
  const double width = screenWidth();
  topView_ = new ui::View({0, 0, width, kBarHeight});
  topView_->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  page->addSubview(topView_);

  auto* back = new ui::Button({0, kBarTop, 44, 44});
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_n.png"));
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_h.png"), ui::StateHighlighted);
  back->addAction([this](ui::Control&) { doGoBack(); }, ui::TouchUpInside);
  back->setBackButton(true);
  topView_->addSubview(back);

  closeBtn_ = new ui::Button({44, kBarTop, 44, 44});
  closeBtn_->setTitle(HVLocalizedString("webView_close"));
  closeBtn_->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  closeBtn_->addAction([this](ui::Control&) { doCloseView(); }, ui::TouchUpInside);
  // Stays hidden until doGoBack has gone back within the page for the first time.
  closeBtn_->setHidden(true);
  topView_->addSubview(closeBtn_);

  moreBtn_ = new ui::Button({width - 44, kBarTop, 44, 44});
  moreBtn_->setImage(ui::Image::named("fr_forum_top_bar_button5_n.png"));
  moreBtn_->setImage(ui::Image::named("fr_forum_top_bar_button5_h.png"), ui::StateHighlighted);
  moreBtn_->addAction([this](ui::Control&) { doSelectedMore(); }, ui::TouchUpInside);
  topView_->addSubview(moreBtn_);

  std::vector<std::string> titles;
  for (const char* key : kMenuKeys) titles.push_back(HVLocalizedString(key));
  selectChoiceListView_ = makeMenu(std::move(titles));

  // Leaves 88 free on both sides, room for two 44-wide buttons each: on a 320-wide screen the
  // title runs from 88 to 232.
  nameLable_ = new ui::Label({88, kBarTop, width - 176, 44});
  nameLable_->setFont(ui::Font::boldSystemFont(17));
  nameLable_->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  nameLable_->setTextAlignment(ui::TextAlignment::Center);
  nameLable_->setText(name_);
  topView_->addSubview(nameLable_);

  auto element = std::make_shared<HVComponentViewBaseModel>();
  // A component model set beforehand wins: its own redirect is loaded, and url_ is used for
  // loading only without one.
  if (componentModel_) {
    element->model = componentModel_;
  } else {
    element->model = std::make_shared<HVComponentModel>();
    element->model->type = "webapp";
    element->model->extParams = std::make_shared<HVExtParamsModel>();
    element->model->extParams->redirect = url_;
  }
  // 44 + 20 is the bar's height of 64. With a back button, a page 568 high leaves 504 for the
  // body; without one the tab allowance comes off as well.
  const double height = page->height() - 44 - 20 - (needBackBtn() ? 0 : kTabAllowance);
  webAppComponentView_ = new HVWebAppComponentView({0, kBarHeight, width, height});
  // The delegate is set before the element because setting the element starts the load, whose
  // results are reported to the delegate.
  webAppComponentView_->setDelegate(this);
  webAppComponentView_->setComponetElement(element);
  page->addSubview(webAppComponentView_);
  // Added after the page body so that the menu, which drops down from the bar's lower edge, lies
  // over it.
  page->addSubview(selectChoiceListView_);
}

void HVWebViewController::viewDidLoad() {
  HVBaseCustomViewController::viewDidLoad();
  // The user's setting decides only the starting state; a button description from the page can
  // show or hide the button later.
  moreBtn_->setHidden(!HVUserData::sharedInstance().userSettings().webviewTopbarMore());
  selectChoiceListView_->setDidSelectChoiceListViewFinish([this](const std::string& title) {
    if (title == HVLocalizedString("webView_copy_link")) return copyLink();
    if (title == HVLocalizedString("webView_go_share")) return sharePage();
    if (title == HVLocalizedString("webView_refresh")) return doRefreshView();
    openInSystemBrowser();
  });
}

HVSelectChoiceListView* HVWebViewController::makeMenu(std::vector<std::string> titles) {
  const double width = screenWidth();
  // Counted before titles is moved into the menu. At 40 a row, the four default entries make it
  // 160 high, and its right edge ends 10 short of the screen's.
  const auto count = static_cast<double>(titles.size());
  auto* menu = new HVSelectChoiceListView({width - 110, kBarHeight, 100, 40 * count}, std::move(titles), 0, 6);
  menu->setHidden(true);
  return menu;
}

// The page's history is tried first. On the first page a screen without a back button stays where
// it is, while one with it is popped. After a step back the close button appears and stays, giving
// a way out without walking through the whole history.
void HVWebViewController::doGoBack() {
  const bool wentBack = webAppComponentView_->goBackInPage();
  if (!needBackBtn()) return;
  if (wentBack) {
    closeBtn_->setHidden(false);
    return;
  }
  popTop();
  endFullScreen();
}

// Leaves at once, however long the page's history is; a full-screen flag still set is cleared by
// the destructor.
void HVWebViewController::doCloseView() { popTop(); }

// Acts on whichever menu is current, the default one or the one made from the page's description.
void HVWebViewController::doSelectedMore() { selectChoiceListView_->ChoiceViewShowChange(); }

void HVWebViewController::doRefreshView() { webAppComponentView_->reload(); }

namespace {
// One flag for the whole app, not one per screen, which is why a screen that goes away has to
// clear it.
bool& fullScreenFlag() {
  static bool full = false;
  return full;
}
}  // namespace

bool HVWebViewController::isFull() { return fullScreenFlag(); }
void HVWebViewController::setIsFull(bool full) { fullScreenFlag() = full; }
void HVWebViewController::endFullScreen() { setIsFull(false); }

void HVWebViewController::loadWebTitle(const std::string& title, const std::string& url) {
  nameLable_->setText(title);
  // From here on copying, sharing and the system browser use the page that finished last, no
  // longer the address the screen was opened with.
  url_ = stringByAddingAddressEscapes(url);
}

void HVWebViewController::sharePage() {
  HVShareMode mode;
  // The title comes from the component's own name, not from the label that loadWebTitle changes.
  mode.shareTitle = webAppComponentView_->getTopNavigationTitle();
  mode.shareContent = mode.shareTitle;
  mode.shareUrl = url_;
  // The share may finish after the page view is gone; the QPointer is null then and the result is
  // dropped. Otherwise it goes on to the page's bridge.
  QPointer<HVWebAppComponentView> component(webAppComponentView_);
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, [component](int platform, bool success) {
    if (component) component->shareCallBackShareType(platform, success);
  });
}

void HVWebViewController::copyLink() {
  ui::Pasteboard::general().setString(url_);
  HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("webView_copy_seccess"), kCopyToastSeconds);
}

// The system browser is handed web addresses only.
void HVWebViewController::openInSystemBrowser() {
  if (ui::Application::canOpenURL(url_)) ui::Application::shared().openURL(url_);
}

// An absent description leaves the bar untouched. button1 takes precedence over the menu entries,
// which are ignored when both come, since both want the rightmost place; with neither, the more
// button is hidden. button2 has its own place and is handled in every case.
void HVWebViewController::loadTopBarButton(const std::optional<boost::json::value>& description) {
  if (!description) return;
  const auto buttons = HVPageButtons::from(*description);
  if (buttons.button1) {
    loadTopBarButtonWithDic(*buttons.button1, 1);
  } else if (!buttons.more.empty()) {
    discard(btn1_);
    moreBtn_->setHidden(false);
    std::vector<std::string> names;
    for (const auto& entry : buttons.more) names.push_back(entry.first);
    selectChoiceListView_ = makeMenu(names);
    view()->addSubview(selectChoiceListView_);
    // The buttons are captured by value because a pick comes long after this call has returned. A
    // title without a value does nothing.
    selectChoiceListView_->setDidSelectChoiceListViewFinish([this, buttons](const std::string& title) {
      if (const auto value = buttons.moreValueNamed(title)) actOnMenuEntry(*value);
    });
  } else {
    moreBtn_->setHidden(true);
  }
  if (buttons.button2) loadTopBarButtonWithDic(*buttons.button2, 2);
}

void HVWebViewController::actOnMenuEntry(const std::string& value) {
  if (value == "share") return sharePage();
  if (value == "copy") return copyLink();
  if (value == "browser") return openInSystemBrowser();
  if (value == "scan") {
    return HVNavigationHelper::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(true);
  }
  if (value == "refresh") return doRefreshView();
  // A value that is none of the words above is taken as an address and opened in a new web screen.
  HVNavigationHelper::HVNavigationHelperPushToWebAppAndNewModel(nullptr, value);
}

void HVWebViewController::loadTopBarButtonWithDic(const HVPageButton& description, int position) {
  auto model = std::make_shared<HVComponentModel>();
  model->type = description.type;
  const std::string icon = iconOfType(description.type);
  // A type with an icon shows that and a webapp shows its title; for other types, such as sign,
  // neither is set here.
  if (!icon.empty()) {
    model->icon = icon;
    model->iconType = 1;
  } else if (description.type == "webapp") {
    model->title = description.title;
  }
  model->extParams = std::make_shared<HVExtParamsModel>();
  HVExtParamsFastpostForumModel board;
  board.fid = description.boardId;
  board.title = description.boardName;
  model->extParams->fastpostForumIds = {board};
  model->extParams->isShowTopicTitle = description.isTitle;
  model->extParams->redirect = description.url;

  // A reference to the member, so that discarding and creating below change btn1_ or btn2_ itself.
  // On a 320-wide screen position 1 starts at 276, the more button's place, and position 2 at 232.
  HVTopButton*& slot = position == 2 ? btn2_ : btn1_;
  discard(slot);
  const double width = screenWidth();
  slot = new HVTopButton({position == 2 ? width - 88 : width - 44, kBarTop, 44, 44}, model);
  slot->addTarget([this](HVTopButton* button) { onclickItem(button); });
  topView_->addSubview(slot);
  if (position == 1) moreBtn_->setHidden(true);
}

void HVWebViewController::onclickItem(HVTopButton* button) {
  // Kept in a member because the choice in openFastImage arrives after this method has returned.
  selectedComponentModel_ = myModel(*button);
  if (!selectedComponentModel_) return;
  const std::string type = selectedComponentModel_->type.value_or("");
  using N = HVNavigationHelper;
  if (type == "userinfo") {
    N::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUserValue("uid"));
  } else if (type == "sign") {
    // cheakNeedLogin returning true ends the tap here; the action runs only when it returns false.
    if (!N::cheakNeedLogin()) HVScreenRegistry::shared().runAction("HVSignInView");
  } else if (type == "search") {
    N::HVNavigationHelperPushToSearch(selectedComponentModel_);
  } else if (type == "fasttext" || type == "fastaudio") {
    if (!N::cheakNeedLogin()) N::HVNavigationHelperPushToFastPublishWith(selectedComponentModel_, 0);
  } else if (type == "fastimage" || type == "fastcamera") {
    if (!N::cheakNeedLogin()) openFastImage();
  } else if (type == "scan") {
    N::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(true);
  } else if (type == "webapp") {
    N::HVNavigationHelperPushToWebAppAndNewModel(selectedComponentModel_, selectedComponentModel_->extParams->redirect);
  } else if (type == "refresh") {
    doRefreshView();
  }
}

void HVWebViewController::openFastImage() {
  auto* sheet = new ui::ActionSheet({}, nullptr, HVLocalizedString("fast_publish_sheet_cancel"), {},
                                    {HVLocalizedString("fast_publish_sheet_camera"),
                                     HVLocalizedString("fast_publish_sheet_image")});
  // The sheet may be answered after the screen is gone, so the weak pointer is tested before any
  // member is read.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  sheet->showWithCompletion([this, weak](ui::AlertPanel&, int index) {
    if (!weak.lock() || !selectedComponentModel_ || (index != 0 && index != 1)) return;
    // The choice overrides the button's own type: a fastcamera button followed by the second entry
    // publishes as fastimage. Indexes other than 0 and 1 were turned away above.
    selectedComponentModel_->type = index == 0 ? "fastcamera" : "fastimage";
    HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(selectedComponentModel_, 0);
  });
}

}  // namespace hv
