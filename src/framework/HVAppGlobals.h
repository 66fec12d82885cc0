#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "api/HVConfigModel.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"

namespace hv {
class HVOperationQueue;

// What every screen reaches of the running app: its window, the shared queue, the root tab bar with the
// navigation stack around it, and the site configuration. The app fills it during launch; each is empty until
// its launch step ran. Main thread only.
class HVAppGlobals {
 public:
  static HVAppGlobals& shared();

  ui::Window* window() const;
  void setWindow(ui::Window* window);

  // Null until the start-up sequencer made it; work queued before that is dropped by the caller.
  HVOperationQueue* globalQueue() const { return queue_; }
  void setGlobalQueue(HVOperationQueue* queue) { queue_ = queue; }

  const std::shared_ptr<HVConfigModel>& globalConfigModel() const { return config_; }
  void setGlobalConfigModel(std::shared_ptr<HVConfigModel> config) { config_ = std::move(config); }

  ui::TabBarController* globalTabBar() const { return tabBar_.lock().get(); }
  // The stack every screen is pushed on; its root is the tab bar.
  ui::NavigationController* navigationController() const { return navigation_.lock().get(); }
  // Installs both (held weakly: the window owns them); screen changes asked for before this run now, in order.
  void setRoot(const std::shared_ptr<ui::TabBarController>& tabBar,
               const std::shared_ptr<ui::NavigationController>& navigation);

  // Runs the step at once when the navigation stack exists, else once it does.
  void whenNavigationReady(std::function<void(ui::NavigationController&)> step);

  void resetForTesting();

 private:
  QPointer<ui::Window> window_;
  HVOperationQueue* queue_ = nullptr;
  std::shared_ptr<HVConfigModel> config_;
  std::weak_ptr<ui::TabBarController> tabBar_;
  std::weak_ptr<ui::NavigationController> navigation_;
  std::vector<std::function<void(ui::NavigationController&)>> pending_;
};

}  // namespace hv
