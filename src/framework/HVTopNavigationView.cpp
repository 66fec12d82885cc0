/*
 * Lays out the bar from a module and acts on its taps. setupInitAndNeedBackButton stores the
 * action, model and title, then sets the title and places the buttons of each side. A tapped
 * HVTopButton comes to onclickItem, which records its component in selected_, performs what is
 * built in for its type and then posts the button to the owner's action_. Weather buttons take
 * their own path straight to the weather page.
 */
#include "framework/HVTopNavigationView.h"

#include <QString>
#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "framework/HVTopButton.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextLayout.h"

namespace hv {

namespace {

using Nav = HVNavigationHelper;

// One maker serves all bars. It is consulted while a button is being built, so it has to be set
// before the bars that should use it.
HVTopNavigationView::WeatherViewMaker& weatherMaker() {
  static HVTopNavigationView::WeatherViewMaker maker;
  return maker;
}

std::shared_ptr<HVComponentModel> makeNavComponent(const std::string& type, std::optional<std::string> icon = {}) {
  auto component = std::make_shared<HVComponentModel>();
  component->type = type;
  component->icon = std::move(icon);
  return component;
}

// Characters as the member sees them, not bytes.
int characterCount(const std::optional<std::string>& text) {
  return text ? static_cast<int>(QString::fromStdString(*text).size()) : 0;
}

}  // namespace

HVTopNavigationView::HVTopNavigationView()
    : ui::View({0, 0, std::floor(ui::Screen::main().bounds().width()), kBarHeight}) {
  setBackgroundColor(ui::Color::skin("fr_forum_tabbar_press_color"));
  setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  // Keeps 100 points free on each side for buttons: a bar 375 wide leaves the title 175.
  title_ = new ui::Label({100, kStatusOffset, width() - 200, 44});
  title_->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  title_->setTextAlignment(ui::TextAlignment::Center);
  title_->setFont(ui::Font::boldSystemFont(19));
  addSubview(title_);
}

void HVTopNavigationView::setWeatherViewMaker(WeatherViewMaker maker) { weatherMaker() = std::move(maker); }

// A title of two characters stays at 44 even on a text button; three or more give 64 there, but
// still 44 on a button with an icon.
double HVTopNavigationView::buttonWidthFor(const HVComponentModel& component) {
  if (characterCount(component.title) < 3) return kButtonWidth;
  return HVTopButton::isTextBtn(component) ? kTextButtonWidth : kButtonWidth;
}

void HVTopNavigationView::setupInitAndNeedBackButton(bool needBack, Action action, std::shared_ptr<HVModuleModel> model,
                                                     std::optional<std::string> topTitle) {
  action_ = std::move(action);
  model_ = std::move(model);
  topTitle_ = topTitle.value_or("");
  setUpNeedBack(needBack);
}

void HVTopNavigationView::setUpNeedBack(bool needBack) {
  // Without a module the bar shows topTitle_ and a back button, even when needBack is false.
  if (!model_) {
    title_->setText(topTitle_);
    loadLeft(true);
    return;
  }
  title_->setText(model_->title.value_or(""));
  topTitle_ = title_->text();
  if (model_->centerTopBarArrowIcon) addCentreArrow();
  loadLeft(needBack);
  loadRight();
}

void HVTopNavigationView::addCentreArrow() {
  // The tap area takes the label's frame before the label shrinks to its text, so a short title
  // keeps a wide target.
  auto* centre = new HVTopButton(title_->frame(), makeNavComponent("topCentButton"));
  centre->addTarget([this](HVTopButton* button) { onclickItem(button); });
  addSubview(centre);
  const double textWidth = ui::TextLayout::sizeOfLine(title_->text(), title_->font()).width;
  // On a 375-wide screen, a text 80 wide shrinks the label from 175 to 80 and centres it at 187.5,
  // so it ends at 227.5 and the arrow starts at 232.5.
  if (textWidth < title_->width()) {
    title_->setFrame({0, title_->y(), textWidth, title_->height()});
    title_->setCenterX(ui::Screen::main().bounds().width() / 2);
  }
  auto* arrow = new ui::ImageView({title_->frame().maxX() + 5, title_->y() + title_->height() / 2 - 5, 13, 13});
  arrow->setImage(ui::Image::named("fr_forum_top_bar_arrow.png"));
  addSubview(arrow);
}

void HVTopNavigationView::loadLeft(bool needBack) {
  double x = 0;
  auto place = [&](const std::shared_ptr<HVComponentModel>& component, double width) {
    ui::View* view = getViewWithType(component, width);
    view->setX(x);
    addSubview(view);
    // Advances by the width the view really has, as a weather view may differ from the width asked
    // for.
    x += view->width();
  };
  if (needBack) place(makeNavComponent("goBack", "fr_forum_top_bar_button1"), kButtonWidth);
  if (!model_) return;
  for (const auto& component : model_->leftTopbarList) {
    if (component) place(component, buttonWidthFor(*component));
  }
}

// Fills from the right edge inward, so the first component ends up rightmost: in a 375-wide bar,
// widths of 44 and 64 land at x 331 and 267.
void HVTopNavigationView::loadRight() {
  double x = width();
  for (const auto& component : model_->rightTopbarList) {
    if (!component) continue;
    ui::View* view = getViewWithType(component, buttonWidthFor(*component));
    x -= view->width();
    view->setX(x);
    addSubview(view);
  }
}

ui::View* HVTopNavigationView::getViewWithType(const std::shared_ptr<HVComponentModel>& component, double width) {
  const ui::Rect frame{0, kStatusOffset, width, 44};
  if (component->type == "weather") {
    ui::View* weather = weatherMaker() ? weatherMaker()(frame) : nullptr;
    if (!weather) {
      auto* standIn = new HVTopButton(frame, component);
      standIn->addTarget([](HVTopButton*) { Nav::HVNavigationHelperPushToWeatherViewControll(); });
      return standIn;
    }
    new ui::TapGestureRecognizer(weather,
                                 [](ui::GestureRecognizer&) { Nav::HVNavigationHelperPushToWeatherViewControll(); });
    setMyModel(*weather, component);
    return weather;
  }
  auto* button = new HVTopButton(frame, component);
  button->addTarget([this](HVTopButton* tapped) { onclickItem(tapped); });
  return button;
}

void HVTopNavigationView::onclickItem(HVTopButton* button) {
  // Set before the owner's action is posted, so that action can read selectedComponentModel.
  selected_ = myModel(*button);
  const std::optional<std::string> type = selected_ ? selected_->type : std::nullopt;
  if (type == "userinfo") {
    Nav::HVNavigationHelperPushToUserCentWithUid(HVUserData::sharedInstance().currentUid());
  } else if (type == "goBack") {
    // With presentControll_ set nothing is popped here; the tap still goes on to the owner.
    if (!presentControll_) {
      if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
    }
  } else if (type == "sign") {
    // A true answer ends the tap here: neither the sign-in action nor the owner's action_ runs.
    if (Nav::cheakNeedLogin()) return;
    HVScreenRegistry::shared().runAction("HVSignInView");
  } else if (type == "search") {
    Nav::HVNavigationHelperPushToSearch(selected_);
  } else if (type == "fasttext" || type == "fastaudio") {
    if (Nav::cheakNeedLogin()) return;
    Nav::HVNavigationHelperPushToFastPublishWith(selected_, 0);
  } else if (type == "fastimage" || type == "fastcamera") {
    if (Nav::cheakNeedLogin()) return;
    HVComponentViewHelper::sharedInstance().openFastImageFor(selected_);
  } else if (type == "scan") {
    Nav::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(false);
  }
  passToTarget(button);
}

void HVTopNavigationView::passToTarget(ui::View* button) {
  if (!action_) return;
  QPointer<ui::View> tapped(button);
  // The bar or the button may be gone by the time the post runs, for instance after a pop, so both
  // are checked first.
  MainThread::instance().post([this, self = QPointer<HVTopNavigationView>(this), tapped] {
    if (self && tapped && action_) action_(tapped.data());
  });
}

void HVTopNavigationView::setTitle(const std::string& title) {
  const auto* params = model_ ? model_->extParams.get() : nullptr;
  // A non-empty default title in the module's extParams wins over the title passed in.
  topTitle_ = params && !isEmpty(params->defaultTitle) ? *params->defaultTitle : title;
  title_->setText(topTitle_);
}

}  // namespace hv
