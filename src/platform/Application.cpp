#include "platform/Application.h"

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

bool Application::openURL(const std::string& url) {
  opened_.push_back(url);
  return opener_ && opener_(url);
}

void Application::resetForTesting() { *this = Application(); }

}  // namespace ui
