#pragma once
#include <functional>
#include <thread>

namespace hv {

// Where results of background work are handed back. The app implements it on its event
// loop; tests install a ManualMainThread and pump it.
class MainThread {
 public:
  virtual ~MainThread() = default;

  // Runs the task later on the main thread; tasks run one at a time, in the order posted.
  virtual void post(std::function<void()> task) = 0;

  // Whether the caller is this dispatcher's main thread: the one that made it, unless it says otherwise.
  virtual bool isMainThread() const { return std::this_thread::get_id() == mainThreadId_; }

  // Runs the task on the main thread and returns once it ran: at once when called there; from another
  // thread it waits while the main thread runs it at its next turn, or while that thread waits for
  // queue work (waitingTasksRun). False when it never ran: no dispatcher is installed, or the one that
  // was is replaced or gone meanwhile.
  static bool performAndWait(const std::function<void()>& task);
  // Runs the tasks other threads wait on. Main thread only; anything that blocks the main thread on
  // other threads' work calls it while it waits, so a waiting thread never waits on a waiting main thread.
  static void runWaitingTasks();
  // Whether a thread waits on the main thread now.
  static bool hasWaitingTasks();

  // The process-wide dispatcher: it hands each post to the installed one, or, when none is, to
  // a ManualMainThread that nothing runs (a worker finishing after shutdown has its result dropped).
  static MainThread& instance();
  // Installs a dispatcher (nullptr: none). Returns once no post to the one it replaces is under
  // way, so that one may then be destroyed.
  static void setInstance(MainThread* mainThread);

 protected:
  MainThread() : mainThreadId_(std::this_thread::get_id()) {}
  // The first thing a dispatcher's destructor does: it is no longer installed, and no post to it
  // is under way, even from threads that outlive it.
  void retire();

 private:
  std::thread::id mainThreadId_;
};

}  // namespace hv
