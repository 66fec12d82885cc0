#include "app/HVRunEnd.h"

#include <QApplication>
#include <QEvent>

#include "core/HVCurl.h"
#include "framework/HVAppGlobals.h"
#include "platform/Application.h"
#include "platform/Window.h"

namespace hv {

HVRunEnd::HVRunEnd(std::function<void()> ending) : ending_(std::move(ending)) {
  // On the application, as the window is made inside the launch.
  QCoreApplication::instance()->installEventFilter(this);
}

HVRunEnd::~HVRunEnd() {
  if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void HVRunEnd::request() {
  requested_ = true;
  ending();
  if (looping_) return QCoreApplication::quit();
  // The launch waits on the site (its layout, up to seconds) spinning no loop that a quit ends.
  HVCurlEndAllTransfers();
}

int HVRunEnd::runLoop() {
  int code = 0;
  if (!requested_) {
    looping_ = true;
    code = QApplication::exec();
    looping_ = false;
  }
  ending();
  ui::Application::shared().willTerminate();
  HVCurlEndAllTransfers();
  return code;
}

bool HVRunEnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == HVAppGlobals::shared().window()) request();
  return false;
}

void HVRunEnd::ending() {
  if (endingTold_) return;
  endingTold_ = true;
  if (ending_) ending_();
}

}  // namespace hv
