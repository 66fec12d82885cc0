/*
 * Presents the composer in a modal navigation container and takes it down when that composer
 * reports it is closing. Opening stores the app key, finds the topmost presented controller,
 * builds the composer from the share item and adds a screen grab if the item asks for one.
 * Presentation comes last, and the new container is returned to the caller.
 */
#include "share/FRSShareAppController.h"

#include "core/HVUserDefaults.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "share/FRSDevice.h"
#include "share/ShareNewInputViewController.h"

namespace hv {
namespace {
constexpr double kStatusBarHeight = 20;
}

FRSShareAppController::FRSShareAppController(std::shared_ptr<ShareNewInputViewController> composer,
                                             const std::string& appKey)
    : ui::NavigationController(composer), composer_(std::move(composer)) {
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(appKey), FRSDevice::kAppKey);
  setNavigationBarHidden(true, false);
}

std::shared_ptr<FRSShareAppController> FRSShareAppController::openShareAppWithViewController(
    std::shared_ptr<ui::ViewController> controller, const std::string& appKey, const FRShareItem& item) {
  // Stored before the search for a presenter, so the key is kept even when nothing can be
  // presented.
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(appKey), FRSDevice::kAppKey);
  if (!controller) {
    auto* window = ui::Window::keyWindow();
    auto* root = window ? window->rootViewController() : nullptr;
    if (!root) return nullptr;
    controller = root->shared_from_this();
  }
  while (auto* presented = controller->presentedViewController()) controller = presented->shared_from_this();
  const std::string photo = item.photoData;
  auto composer = std::make_shared<ShareNewInputViewController>(item.isFreeShare, item.defaultText, photo,
                                                                item.shareUrl, item.contentUrl, item.sdkTitle);
  composer->setIsAppShare(item.msgType == FRShareItem::App);
  auto container = std::make_shared<FRSShareAppController>(composer, appKey);
  // The grab precedes the presentation, so the picture holds the screen being shared and not the
  // composer.
  if (photo == kScreenShot) composer->setShareImage(grabScreen());
  controller->presentViewController(container, true);
  return container;
}

// This platform's screen stays upright, so the grab needs no turn.
ui::Image FRSShareAppController::grabScreen(double scale) {
  auto* window = ui::Window::keyWindow();
  if (!window) return {};
  // With the bar showing, a window 800 high yields the 780 below the strip; with it hidden, all
  // 800.
  const double strip = ui::Screen::main().isStatusBarHidden() ? 0 : kStatusBarHeight;
  return ui::Image(window->renderOpaqueImage(scale, {0, strip, window->w(), window->h() - strip}), scale);
}

void FRSShareAppController::shareAppDidClose(ShareNewInputViewController* sender) {
  // A composer other than the held one cannot close this container.
  if (sender == composer_.get()) dismissViewControllerAnimated(true);
}

}  // namespace hv
