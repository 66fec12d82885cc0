/*
 * Shows the course of a social login by registering three callbacks with the shared login helper.
 * The loading callback puts a dimmed cover on the key window or takes it off, and the toast
 * callback shows a short message. The finished callback ends in one of three ways: a failure text,
 * the binding page, or a pop of the top page.
 */
#include "account/platform/HVPlatformLoginEvents.h"

#include "api/HVPlatformLoginHelp.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

// Bridges an optional value to textIfPresent, which takes a pointer; an absent value stays nullopt
// and is not dereferenced.
std::optional<std::string> text(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value) : std::nullopt;
}

}  // namespace

HVPlatformLoginEvents::HVPlatformLoginEvents() {
  HVPlatformLoginHelp::Events events;
  events.loading = [this](bool shown) { loadBGView(shown); };
  events.finished = [this](std::shared_ptr<HVExotericTerraceModel> model) { finished(*model); };
  events.toast = [](const std::string& message) { HVAlertViewShowWithTitleAutoDismiss(message, 1); };
  // The callbacks capture this object, so they are registered under owner_, which is a member and
  // ends with it.
  HVPlatformLoginHelp::sharedInstance().setEvents(owner_, std::move(events));
}

// QPointer turns null if the cover was already destroyed elsewhere, and deleting null does
// nothing.
HVPlatformLoginEvents::~HVPlatformLoginEvents() { delete cover_.data(); }

void HVPlatformLoginEvents::loadBGView(bool shown) {
  if (!shown) {
    if (cover_) cover_->removeFromSuperview();
    return;
  }
  ui::Window* window = ui::Window::keyWindow();
  if (!window) return;
  // Built on the first show and reused later. If the cover was destroyed in between, the QPointer
  // is null and a new one is made.
  if (!cover_) {
    const ui::Rect screen = ui::Screen::main().bounds();
    cover_ = new ui::View(screen);
    cover_->setBackgroundColor(ui::Color::fromWhite(0, 0.5));
    auto* label = new ui::Label(ui::Rect{0, 180, screen.width(), 80});
    label->setBackgroundColor(ui::Color::fromWhite(0));
    label->setTextColor(ui::Color::skin("fr_forum_topbar_button_color"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(18));
    label->setText(HVLocalizedString("login_Wechat_logined"));
    cover_->addSubview(label);
  }
  window->addSubview(cover_);
}

void HVPlatformLoginEvents::finished(const HVExotericTerraceModel& model) {
  if (!model.rs) {
    // The site's text is used only if the reply sets alert and the text is not empty; otherwise
    // the general failure text appears.
    const bool own = model.alert && model.errorInfo && !model.errorInfo->empty();
    HVAlertViewShowWithTitleAutoDismiss(own ? *model.errorInfo : HVLocalizedString("login_Wechat_logined_fail"), 1);
    return;
  }
  // A successful reply can still lack a forum account: registerNum 1 leads to the binding page,
  // and the return keeps the pop below from running.
  if (integerOf(model.registerNum ? &*model.registerNum : nullptr) == 1) {
    HVNavigationHelper::HVNavigationHelperBindToPlatformLoginWithOpenID(text(model.openId).value_or(""),
                                                                       text(model.oauthToken).value_or(""),
                                                                       model.platformId);
    return;
  }
  // Logged in: the login page is on top.
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
