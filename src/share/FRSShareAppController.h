#pragma once
// The one-key share's modal container: it holds the composer, grabs the screen when the share asks for a
// screenshot, and closes when the composer is done.
#include <memory>
#include <string>

#include "platform/Image.h"
#include "platform/NavigationController.h"
#include "share/FRShareItem.h"

namespace hv {

class ShareNewInputViewController;

class FRSShareAppController : public ui::NavigationController {
 public:
  static constexpr std::string_view kScreenShot = "screenShot";

  FRSShareAppController(std::shared_ptr<ShareNewInputViewController> composer, const std::string& appKey);

  // Presents the composer for the sheet's item from `controller` (the key window's when null); nothing when
  // there is nothing to present from.
  static std::shared_ptr<FRSShareAppController> openShareAppWithViewController(
      std::shared_ptr<ui::ViewController> controller, const std::string& appKey, const FRShareItem& item);

  // The key window at scale 1 (or the one given), upright, without the status bar's strip.
  static ui::Image grabScreen(double scale = 1);

  void shareAppDidClose(ShareNewInputViewController* sender);
  ShareNewInputViewController* composer() const { return composer_.get(); }

 private:
  std::shared_ptr<ShareNewInputViewController> composer_;
};

}  // namespace hv
