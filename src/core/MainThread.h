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

  // The process-wide dispatcher: it hands each post to the installed one, or, when none is, to
  // a ManualMainThread that nothing runs (a worker finishing after shutdown has its result dropped).
  static MainThread& instance();
  // Installs a dispatcher (nullptr: none). Returns once no post to the one it replaces is under
  // way, so that one may then be destroyed.
  static void setInstance(MainThread* mainThread);

 protected:
  // The first thing a dispatcher's destructor does: it is no longer installed, and no post to it
  // is under way, even from threads that outlive it.
  void retire();
};

}  // namespace hv
