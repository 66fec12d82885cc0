#include "platform/QtMainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <memory>

#if defined(__SANITIZE_THREAD__)
#define HV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HV_THREAD_SANITIZER 1
#endif
#endif

#ifdef HV_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace ui {

namespace {

// Qt's event queue hands the task over under locks the thread checker cannot see: tell it that all the poster
// did happens before the task runs.
std::function<void()> handedOver(std::function<void()> task) {
#ifdef HV_THREAD_SANITIZER
  auto handed = std::make_shared<std::function<void()>>(std::move(task));
  __tsan_release(handed.get());
  return [handed] {
    __tsan_acquire(handed.get());
    (*handed)();
  };
#else
  return task;
#endif
}

}  // namespace

void QtMainThread::post(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    return;  // the application has gone: nothing is left to hand results to
  }
  QMetaObject::invokeMethod(app, handedOver(std::move(task)), Qt::QueuedConnection);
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
