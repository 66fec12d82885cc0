#pragma once
#include <chrono>
#include <functional>

#include "core/MainThread.h"

namespace ui {

// The app's main thread: tasks posted from any thread run on the Qt event loop, in order.
class QtMainThread : public hv::MainThread {
 public:
  QtMainThread() = default;
  QtMainThread(const QtMainThread&) = delete;
  QtMainThread& operator=(const QtMainThread&) = delete;
  ~QtMainThread() override { retire(); }

  void post(std::function<void()> task) override;

  // Runs the event loop nested until done() holds or the bound passes; true when done() held. Events, timers and
  // posted tasks keep flowing meanwhile; the loop also looks at done() every 10 ms for changes made elsewhere.
  static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);
};

}  // namespace ui
