/*
 * Checks an address against a few schemes, then gives it to the installed handler or, without one,
 * to the desktop. The handler is shared by all callers and guarded by a mutex.
 */
#include "platform/URLOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <mutex>

namespace ui {
namespace {

std::mutex gMutex;
URLOpener::Handler gHandler;

}  // namespace

bool URLOpener::canOpenURL(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid()) return false;
  // A tel: address such as tel:123 has no host; its number is the path.
  if (scheme == "tel") return !address.path().isEmpty();
  return (scheme == "http" || scheme == "https") && !address.host().isEmpty();
}

bool URLOpener::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  Handler handler;
  {
    // Copied under the lock but called outside it, so a handler may replace itself without a
    // deadlock.
    std::lock_guard lock(gMutex);
    handler = gHandler;
  }
  if (handler) {
    handler(url);
    return true;
  }
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void URLOpener::setHandlerForTesting(Handler handler) {
  std::lock_guard lock(gMutex);
  gHandler = std::move(handler);
}

}  // namespace ui
