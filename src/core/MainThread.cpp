#include "core/MainThread.h"

#include "core/ManualMainThread.h"

#include <mutex>
#include <shared_mutex>

namespace hv {
namespace {

// Hands posts to the installed dispatcher. Posts hold the lock shared, so swapping the
// dispatcher waits until none is inside the old one.
class Dispatcher : public MainThread {
 public:
  void post(std::function<void()> task) override {
    std::shared_lock lock(mutex_);
    (installed_ ? *installed_ : fallback_).post(std::move(task));
  }
  void install(MainThread* mainThread) {
    std::unique_lock lock(mutex_);
    installed_ = mainThread;
  }
  void uninstall(MainThread* mainThread) {
    std::unique_lock lock(mutex_);
    if (installed_ == mainThread) installed_ = nullptr;
  }

 private:
  std::shared_mutex mutex_;
  MainThread* installed_ = nullptr;
  ManualMainThread fallback_;
};

// Never destroyed: queue threads may still post while the process exits.
Dispatcher& dispatcher() {
  static auto* instance = new Dispatcher;
  return *instance;
}

}  // namespace

MainThread& MainThread::instance() { return dispatcher(); }

void MainThread::setInstance(MainThread* mainThread) { dispatcher().install(mainThread); }

void MainThread::retire() { dispatcher().uninstall(this); }

}  // namespace hv
