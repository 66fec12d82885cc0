#include "topics/HVPullList.h"

#include "api/kit/TSLADModel.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADView.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"

namespace hv {

HVListLoaderEnvironment pullListEnvironment(const void* owner) {
  HVListLoaderEnvironment environment;
  environment.after = [owner](double seconds, std::function<void()> call) {
    ui::DelayedCall::performAfterDelay(seconds, std::move(call), owner);
  };
  return environment;
}

void showListError(const std::string& text) { HVAlertViewShowWithTitleAutoDismiss(text, 1); }

void addListTopBanner(ui::TableView& table) {
  auto* nav = HVAppGlobals::shared().navigationController();
  auto* banner = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                                   : std::weak_ptr<ui::ViewController>());
  banner->setFrame({0, 0, ui::Screen::main().bounds().width(), 0});
  banner->showAdWithPosition(kkADPositionTopicListTop);
  table.setTableHeaderView(banner);
}

}  // namespace hv
