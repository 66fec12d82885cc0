#include "platform/QtMainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace ui {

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
  // Tasks posted before the loop starts are seen at its first turn; the poll catches their effect.
  loop.exec();
  return done();
}

}  // namespace ui
