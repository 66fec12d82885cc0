#pragma once
#include <QObject>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

#include "core/MainThread.h"

namespace ui {

// The app's main thread: tasks posted from any thread run on the Qt event loop, in order.
class QtMainThread : public QObject, public hv::MainThread {
  Q_OBJECT

 public:
  QtMainThread() = default;
  QtMainThread(const QtMainThread&) = delete;
  QtMainThread& operator=(const QtMainThread&) = delete;
  ~QtMainThread() override { retire(); }

  void post(std::function<void()> task) override;

  // Runs the event loop nested until done() holds or the bound passes; true when done() held. Events, timers and
  // posted tasks keep flowing meanwhile; done() is looked at after each posted task, and every 10 ms for changes
  // made elsewhere.
  static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

 private:
  // Each post queues one call of this, in the order of the tasks; it runs the oldest task.
  Q_INVOKABLE void runNext();

  // Tasks travel through this queue, not through Qt's event, so the hand-over is a lock every checker sees.
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace ui
