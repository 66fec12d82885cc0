/*
 * Builds the button's contents in the constructor, from the component stored on the view. A
 * "userinfo" button gets a head view that is deleted and rebuilt on each login notification; the
 * other types get a single ui::Button. Taps of both kinds meet in onclickButtonItem, which posts
 * the call to action_ and reads action_ only when the post runs, so the target may be set after
 * construction.
 */
#include "framework/HVTopButton.h"

#include <QPointer>

#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

namespace {

void textButtonStyle(ui::Button& button, const std::string& title) {
  button.setBackgroundImage(ui::Image::named("fr_forum_top_bar_button2_n.png"));
  button.setBackgroundImage(ui::Image::named("fr_forum_top_bar_button2_h.png"), ui::StateHighlighted);
  button.setTitle(title);
  button.setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  button.titleLabel()->setFont(ui::Font::systemFont(15));
}

}  // namespace

HVTopButton::HVTopButton(const ui::Rect& frame, std::shared_ptr<HVComponentModel> component) : ui::View(frame) {
  // The component has to be on the view before loadView runs, since loadView reads it back through
  // myModel.
  setMyModel(*this, std::move(component));
  loadView();
}

// The login observer captures this, so it must not outlive the button.
HVTopButton::~HVTopButton() { HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this); }

// An unset type differs from all four names, so a component with neither type nor icon counts as
// text.
bool HVTopButton::isTextBtn(const HVComponentModel& component) {
  const auto& type = component.type;
  return type != "sign" && type != "search" && type != "userinfo" && type != "weather" && isEmpty(component.icon);
}

void HVTopButton::loadView() {
  const auto component = myModel(*this);
  const std::string type = component ? component->type.value_or("") : "";
  if (type == "userinfo") {
    HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
        this, [this](const HVNotification&) { loadHeadView(); });
    loadHeadView();
    return;
  }
  auto* button = new ui::Button(bounds());
  button->setBackButton(type == "goBack");
  const std::string icon = component ? component->icon.value_or("") : "";
  if (type == "search") {
    button->setImage(ui::Image::named("fr_forum_top_bar_button10_n.png"));
    button->setImage(ui::Image::named("fr_forum_top_bar_button10_h.png"), ui::StateHighlighted);
  } else if (type == "sign") {
    textButtonStyle(*button, HVLocalizedString("topbar_button_sign"));
  } else if (!icon.empty()) {
    if (icon.rfind("http://", 0) == 0) {
      button->setImageWithURL(icon, ui::StateNormal);
    } else {
      // The icon is a base name for two pictures: "fr_forum_top_bar_button1" gives
      // "fr_forum_top_bar_button1_n.png" and "fr_forum_top_bar_button1_h.png".
      button->setImage(ui::Image::named(icon + "_n.png"));
      button->setImage(ui::Image::named(icon + "_h.png"), ui::StateHighlighted);
    }
  } else {
    textButtonStyle(*button, component ? component->title.value_or("") : "");
  }
  button->addAction([this](ui::Control&) { onclickButtonItem(); }, ui::TouchUpInside);
  addSubview(button);
}

void HVTopButton::loadHeadView() {
  delete headView_;
  headView_ = new ui::View(bounds());
  addSubview(headView_);
  auto* button = new ui::Button(bounds());
  button->setImage(ui::Image::named("fr_forum_top_bar_button6_n.png"));
  button->setImage(ui::Image::named("fr_forum_top_bar_button6_h.png"), ui::StateHighlighted);
  button->addAction([this](ui::Control&) { onclickButtonItem(); }, ui::TouchUpInside);
  headView_->addSubview(button);
  auto& session = HVUserData::sharedInstance();
  if (isEmpty(session.currentUserValue("secret")) || isEmpty(session.currentUserValue("token"))) return;
  auto* avatar = new ui::ImageView();
  avatar->setHidden(true);
  // The avatar lies over the button, so it has to let taps through to it.
  avatar->setUserInteractionEnabled(false);
  headView_->addSubview(avatar);
  // A login notification can delete the head view while the picture is still loading, so the
  // callback holds a guarded pointer that turns null with the avatar.
  QPointer<ui::ImageView> shown(avatar);
  avatar->setImageWithURL(session.currentUserValue("avator").value_or(""),
                          ui::Image::named("fr_forum_top_bar_button6_n.png"), [shown](const ui::Image& image) {
                            ui::ImageView* avatar = shown.data();
                            if (!avatar || image.isNull()) return;
                            // 9 + 26 + 9 fills a 44-point button, and a radius of 13, half of 26,
                            // makes the picture round.
                            avatar->setFrame({9, 9, 26, 26});
                            avatar->setCornerRadius(13);
                            avatar->setClipsToBounds(true);
                            avatar->setHidden(false);
                          });
}

void HVTopButton::onclickButtonItem() {
  QPointer<HVTopButton> self(this);
  MainThread::instance().post([self] {
    if (self && self->action_) self->action_(self.data());
  });
}

}  // namespace hv
