#include "platform/QtMainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <vector>

namespace ui {

namespace {

// The nested loops of runUntil, innermost last, each with what ends it. Main thread only.
struct Waiter {
  const std::function<bool()>* done;
  QEventLoop* loop;
};
std::vector<Waiter>& waiters() {
  static std::vector<Waiter> list;
  return list;
}

}  // namespace

void QtMainThread::post(std::function<void()> task) {
  if (QCoreApplication::instance() == nullptr) {
    return;  // the application has gone: nothing is left to hand results to
  }
  // The call is queued under the lock so calls and tasks keep one order: otherwise a worker's task could sit ahead
  // of its call, and a main-thread task would wait a turn for the worker's call to arrive.
  const std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void QtMainThread::runNext() {
  std::function<void()> task;
  {
    const std::lock_guard lock(mutex_);
    if (tasks_.empty()) {
      return;
    }
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  // What a task brought ends a wait at once, not at the wait's next look.
  for (const Waiter& waiter : waiters()) {
    if ((*waiter.done)()) waiter.loop->quit();
  }
}

bool QtMainThread::runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  if (done()) {
    return true;
  }
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(std::chrono::milliseconds(10));
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) {
      loop.quit();
    }
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start();
  deadline.start(bound);
  waiters().push_back({&done, &loop});
  // Tasks posted before the loop starts are seen at its first turn; the poll catches what other events change.
  loop.exec();
  waiters().pop_back();
  return done();
}

}  // namespace ui
