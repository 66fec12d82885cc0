/*
 * Runs the banner through one window that is reused and a fresh box for each showing. A showing
 * slides the old box out, builds the new one, moves it in by three chained animations and then
 * waits the given time before dismissing it. Animations and delayed calls can outlast the box they
 * were started for, so they hold it by QPointer or compare the showing_ count before they act. A
 * tap dismisses the banner first and then picks a screen from the message kept in currentPmModel_.
 */
#include "messages/HVAlertMessageView.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "messages/HVMessageManager.h"
#include "platform/Animation.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/SystemSound.h"
#include "platform/TapGestureRecognizer.h"
#include "widgets/HVImageHelpers.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {

// The phone's "new message" sound.
ui::SystemSound& newMessageSound() {
  // Loaded at the first sound and then kept for the rest of the run.
  static ui::SystemSound sound(HVResources::pathOf("new-message.wav").string());
  return sound;
}

bool soundOn() {
  const auto setting = HVUserData::sharedInstance().currentUserValue("SoundAlert");
  // A member who has never touched the setting hears the sound; any stored value other than "1"
  // silences it.
  return !setting || *setting == "1";
}

}  // namespace

HVAlertMessageView& HVAlertMessageView::sharedInstance() {
  static HVAlertMessageView banner;
  return banner;
}

void HVAlertMessageView::alertMessageViewWithPmModel(std::shared_ptr<HVPmModel> model, double dismissTime) {
  if (soundOn()) newMessageSound().play();
  const double width = ui::Screen::main().bounds().width();
  if (!window_) window_ = new ui::Window({0, 0, width, kHeight});
  // Set at each showing, since the screen's width may have changed since the window was made.
  window_->setFrame({0, 0, width, kHeight});
  // Must come before buildBox(), which takes the label's text from it.
  currentPmModel_ = std::move(model);
  // Sends off the box of an earlier showing. By the time that slide ends msgBox_ is the new box,
  // so its last step leaves the window alone.
  alertViewDismissed();
  window_->setBackgroundColor(ui::Color::clear());
  window_->setWindowLevel(ui::Window::kLevelAlert);
  window_->setUserInteractionEnabled(true);
  buildBox(width);
  window_->makeKeyAndVisible();
  // Say banner 1 is up and banner 2 replaces it: showing_ is now 2, and when the wait of banner 1
  // runs out it finds 2 instead of 1 and does nothing.
  const unsigned showing = ++showing_;
  QPointer<ui::ImageView> box = msgBox_;
  // The box overshoots and settles. On a screen 320 wide it starts at x 320, goes to 195, back to
  // 217 and rests at 210, which takes 0.6 seconds; dismissTime counts from then.
  ui::Animation::animateWithDuration(
      0.3, [box, width] { box->setX(width - 125); },
      [box, width, dismissTime, showing](bool finished) {
        // A dismissal that interrupts the slide ends it.
        if (!box || !finished) return;
        ui::Animation::animateWithDuration(
            0.1, [box, width] { box->setX(width - 103); },
            [box, width, dismissTime, showing](bool finished) {
              if (!box || !finished) return;
              ui::Animation::animateWithDuration(
                  0.2, [box, width] { box->setX(width - kVisibleWidth); },
                  [dismissTime, showing](bool finished) {
                    if (!finished) return;
                    ui::DelayedCall::performAfterDelay(dismissTime, [showing] {
                      auto& banner = HVAlertMessageView::sharedInstance();
                      if (banner.showing_ == showing) banner.alertViewDismissed();
                    });
                  });
            });
      });
}

void HVAlertMessageView::buildBox(double screenWidth) {
  // Only the newest box is ever on screen.
  if (msgBox_) msgBox_->deleteLater();
  // Starts just off the right edge. Its 150 points are more than the furthest slide of 125, so no
  // gap opens behind it at the overshoot.
  msgBox_ = new ui::ImageView({screenWidth, 0, 150, kHeight});
  msgBox_->setImage(stretchableImageWithImage("fr_forum_notification_bar2_bg.png"));
  msgBox_->setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(msgBox_, [](ui::GestureRecognizer&) { HVAlertMessageView::sharedInstance().onclickItem(); });
  auto* icon = new ui::ImageView({6, 2, 14, 15});
  icon->setImage(ui::Image::named("fr_forum_notification_bar2_ico.png"));
  msgBox_->addSubview(icon);
  auto* label = new HVUILabel({26, 0, 78, kHeight});
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(1);
  const auto* name = currentPmModel_ && currentPmModel_->name ? &*currentPmModel_->name : nullptr;
  // Without a model, or with one that has no name, the general notification text is shown.
  label->setText(name ? textOf(name) : HVLocalizedString("msg_notification_text"));
  msgBox_->addSubview(label);
  window_->addSubview(msgBox_);
}

void HVAlertMessageView::alertViewDismissed() {
  // With nothing on screen there is no slide to wait for, so only the keys go back.
  if (!window_ || !msgBox_) {
    handKeyBack();
    return;
  }
  QPointer<ui::ImageView> box = msgBox_;
  const double width = ui::Screen::main().bounds().width();
  // A slide still on its way ends where it was going, so the way out starts from there.
  ui::Animation::removeAllAnimations(*box);
  ui::Animation::animateWithDuration(0.2, [box, width] { box->setX(width); }, [box](bool) {
    // A newer banner has taken the window: it keeps it, and the keys.
    auto& banner = sharedInstance();
    // The box is gone or is no longer the current one, so hiding the window here would take the
    // newer banner with it.
    if (!box || box.data() != banner.msgBox_.data()) return;
    handKeyBack();
    // Nothing blends a clear window with the one under it on every screen: with its box out, it goes.
    if (banner.window_) banner.window_->setHidden(true);
  });
}

void HVAlertMessageView::handKeyBack() {
  auto& banner = sharedInstance();
  // Only a window that holds the key role gives it up; the app's window is brought forward in
  // either case.
  if (banner.window_ && banner.window_->isKeyWindow()) banner.window_->resignKeyWindow();
  if (auto* main = HVAppGlobals::shared().window()) main->makeKeyAndVisible();
}

void HVAlertMessageView::onclickItem() {
  alertViewDismissed();
  auto& centre = HVMessageManager::sharedInstance();
  // Dismissing does not clear the model, so it can still be read after the slide has begun.
  const auto model = currentPmModel_;
  const auto& openChat = centre.getPmId();
  // Goes straight to the sender only when a different chat is open. With chat 7 open, a message
  // from 9 closes it and opens 9; a message from 7, or one that comes with no chat open, goes on
  // to the message screens below.
  if (model && !model->fromUid.empty() && openChat && *openChat != model->fromUid) {
    centre.notificationWithState(HVMessageManager::kCloseChat);
    HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(
        model->fromUid, model->name ? std::optional<std::string>(textOf(&*model->name)) : std::nullopt, true);
    return;
  }
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  // The app's home has a message module, so it returns to the root screen before asking for the
  // message tab.
  if (config && config->navigationModel && config->navigationHaveMessageModule(*config->navigationModel)) {
    if (auto* navigation = HVAppGlobals::shared().navigationController()) navigation->popToRootViewControllerAnimated(true);
    centre.notificationWithState(HVMessageManager::kMessageTab);
    return;
  }
  // When the notification reports false, the user list is pushed as a new screen.
  if (!centre.notificationWithState(HVMessageManager::kShowUserList)) {
    HVNavigationHelper::HVNavigationHelperPushToMsgUserList(nullptr);
  }
}

void HVAlertMessageView::resetForTesting() {
  // Deleted at once instead of later, and the QPointers become null by themselves. showing_ keeps
  // counting, so a number from an earlier showing is not used again.
  delete msgBox_.data();
  delete window_.data();
  currentPmModel_.reset();
}

}  // namespace hv
