#pragma once
#include <functional>

namespace hv {

// Where results of background work are handed back. The app implements it on its event
// loop; tests install a ManualMainThread and pump it.
class MainThread {
 public:
  virtual ~MainThread() = default;

  // Runs the task later on the main thread; tasks run one at a time, in the order posted.
  virtual void post(std::function<void()> task) = 0;

  // The process-wide dispatcher; a ManualMainThread until something else is installed.
  static MainThread& instance();
  // Installs a dispatcher that must outlive its use; nullptr restores the default one.
  static void setInstance(MainThread* mainThread);
};

}  // namespace hv
