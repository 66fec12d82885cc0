#include "app/AppDelegate.h"

#include <QTimer>

#include "api/HVBaseModel.h"
#include "messages/HVHeartHelper.h"
#include "app/HVInitHelper.h"
#include "core/HVAnalytics.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVResources.h"
#include "core/ZeVuradizuRedurevezAroziza.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBottomTabBarController.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSlipNavigationController.h"
#include "platform/CameraPicker.h"
#include "platform/Screen.h"
#include "platform/StatusBar.h"
#include "platform/Window.h"
#include "share/QWActionView.h"

namespace hv {

namespace {

std::string forumKey() {
  const auto settings = HVResources::readJson("Station-Setting.json");
  const auto* key = settings ? hv_getObjectForKey(&*settings, "ForumKey") : nullptr;
  return key && key->is_string() ? std::string(key->as_string()) : "";
}

}  // namespace

AppDelegate::AppDelegate() { ui::Application::shared().setDelegate(this); }

AppDelegate::~AppDelegate() {
  if (ui::Application::shared().delegate() == this) ui::Application::shared().setDelegate(nullptr);
  ui::CameraPicker::setDrawnWhereNone(false);
  HVAppGlobals::shared().resetForTesting();
}

bool AppDelegate::didFinishLaunchingWithOptions(const LaunchOptions& options) {
  // Launching is not yet being active: a launch push opens its screen at once.
  ui::Application::shared().setApplicationState(ui::Application::State::Inactive);
  window_ = std::make_unique<ui::Window>(ui::Screen::main().bounds());
  window_->setBackgroundColor(ui::Color::fromWhite(1));
  splash_.showWindowWithSplash(window_.get());
  window_->addSubview(new ui::StatusBar(window_->width()));
  HVAppGlobals::shared().setWindow(window_.get());

  ZeVuradizuRedurevezAroziza::setDefaultHandlerWithProjectType("10");

  HVHeartHelper::sharedInstance().startHeart();
  HVHeartHelper::sharedInstance().startTessalyHeart();
  QWActionView::registerAppToWebSite(kShareAppInfo);

  HVBaseModel::setLoginPageOpener([] { HVNavigationHelper::HVNavigationHelperPushToLoginPage(); });
  // A machine without a camera still takes photos, of a drawn scene, rather than leaving 拍照 dead.
  ui::CameraPicker::setDrawnWhereNone(true);
  HVInitHelper::sharedInstance().initData();
  // Queued only now that the queue exists: a report left by the last run is posted once.
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_,
      []() -> std::shared_ptr<void> {
        ZeVuradizuRedurevezAroziza::sendPendingReport();
        return nullptr;
      },
      [](std::shared_ptr<void>) {}));

  HVAnalytics::instance().startSession("tessaly_" + forumKey(), "tessaly");
  makeRoot();
  splash_.addLoadingPageWithWindow(window_.get());
  operationRemoteWithOptions(options);
  if (options.url) applicationOpenURL(*options.url, {});
  ui::Application::shared().setApplicationState(ui::Application::State::Active);
  // No web engine starts before the first tab frame is drawn.
  QTimer::singleShot(0, [] { HVInitHelper::sharedInstance().initAd(); });
  return true;
}

void AppDelegate::makeRoot() {
  tabBar_ = std::make_shared<HVBottomTabBarController>();
  navigation_ = std::make_shared<HVSlipNavigationController>(tabBar_);
  navigation_->setNavigationBarHidden(true, false);
  window_->setRootViewController(navigation_);
  HVAppGlobals::shared().setRoot(tabBar_, navigation_);
}

}  // namespace hv
