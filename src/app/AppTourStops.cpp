/*
 * Adds the app's own stops to the demo tour: the splash, a push alert that opens a topic, and the
 * offer of a newer build. A stop drives the app's real code, lets tour time pass and takes named
 * snapshots, and it skips itself when what it needs does not turn up.
 */
#include "app/AppTourStops.h"

#include "app/AppDelegate.h"
#include "app/HVLoadingPageHelp.h"
#include "app/HVUpDateAppHelp.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "platform/AlertPanel.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/Window.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

// The latest panel shown while it lives.
class ShownPanel {
 public:
  // The observer captures this, so the destructor has to remove it before the object goes.
  ShownPanel() : id_(ui::AlertPanel::addShowObserver([this](ui::AlertPanel& panel) { panel_ = &panel; })) {}
  ~ShownPanel() { ui::AlertPanel::removeShowObserver(id_); }
  ui::AlertPanel* get() const { return panel_; }

 private:
  int id_;
  QPointer<ui::AlertPanel> panel_;
};

void pushTopicWhileActive(ui::testing::TourContext& t) {
  auto& application = ui::Application::shared();
  auto* app = dynamic_cast<AppDelegate*>(application.delegate());
  if (!app) return t.skip();
  // Only in the Active state does the delegate show an alert; otherwise the topic would open at
  // once and the first picture would miss it.
  application.setApplicationState(ui::Application::State::Active);
  application.deliverRemoteNotification(
      {{"type", "Topic"}, {"topicId", "1"}, {"aps", {{"alert", "你关注的帖子有了新回复"}}}});
  t.advance(0.3);
  t.snapshot("push-alert");
  if (auto* alert = app->notificationAlert()) alert->dismissWithClickedButtonIndex(1, false);
  t.advance(1);
  t.snapshot("push-opens-topic");
}

void offerNewerBuild(ui::testing::TourContext& t) {
  ShownPanel shown;
  // Static because the queued operation can outlast this function, as when the wait below gives up
  // and the stop is skipped.
  static HVOwner owner;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner, [] { return HVUpDateAppHelp::requestUpData(); },
      [](std::shared_ptr<HVUpdataModel> model) { HVUpDateAppHelp::showResult(model, false); }));
  if (!t.pumpUntil([&] { return shown.get() != nullptr; })) return t.skip();
  t.advance(0.3);
  t.snapshot("update-offer");
  shown.get()->dismissWithClickedButtonIndex(0, false);
}

}  // namespace

void addAppTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(0, "splash", [](ui::testing::TourContext& t) {
    auto* splash = dynamic_cast<ui::ImageView*>(t.window().viewWithTag(HVLoadingPageHelp::kSplashTag));
    if (!splash) return t.skip();
    // The result is not checked: the picture is taken even if the image never loads.
    t.pumpUntil([splash] { return !splash->image().isNull(); });
    t.snapshot("splash");
    // Lets the splash's showing time run out before the next stop.
    t.advance(HVLoadingPageHelp::kShowSeconds);
  });
  stops.add(160, "push-alert", pushTopicWhileActive);
  // The demo is no test build, so the offer is asked for as the settings screen of a test build would.
  stops.add(161, "update-offer", offerNewerBuild);
}

}  // namespace hv
