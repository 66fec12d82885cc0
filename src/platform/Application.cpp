#include "platform/Application.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

Application& Application::shared() {
  static Application application;
  return application;
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication) {
  return delegate_ && delegate_->applicationOpenURL(url, sourceApplication);
}

void Application::deliverRemoteNotification(const boost::json::object& payload) {
  if (delegate_) delegate_->applicationDidReceiveRemoteNotification(payload);
}

void Application::didReceiveMemoryWarning() {
  if (delegate_) delegate_->applicationDidReceiveMemoryWarning();
}

bool Application::canOpenURL(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid()) return false;
  if (scheme == "tel") return !address.path().isEmpty();
  return (scheme == "http" || scheme == "https") && !address.host().isEmpty();
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  opened_.push_back(url);
  return !opener_ || opener_(url);
}

bool Application::openOnDesktop(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void Application::resetForTesting() { *this = Application(); }

}  // namespace ui
