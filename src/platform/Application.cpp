/*
 * Holds app-wide state and passes platform events to a single delegate, which is not owned and may
 * be null. Replies to registrations arrive through the Qt event loop, while state changes,
 * termination and incoming addresses are handled within the call. Outgoing addresses are filtered
 * by scheme, recorded, then given to a replaceable opener. The Qt application object must exist
 * before registering or following the system state.
 */
#include "platform/Application.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMetaObject>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVNotificationCenter.h"

namespace ui {

Application& Application::shared() {
  static Application application;
  return application;
}

namespace {

constexpr std::size_t kTokenBytes = 32;

// Later on the main loop, so a reply never arrives inside the call that asked for it.
void later(std::function<void()> step) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}

std::string keptDeviceToken() {
  const auto folder = hv::HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("push");
  const auto file = folder.value_or(std::filesystem::path()) / "DeviceToken.dat";
  std::ifstream in(file, std::ios::binary);
  std::string token((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only a file of exactly 32 bytes is accepted; a missing, shorter or longer one leads to a new
  // token.
  if (token.size() == kTokenBytes) return token;
  std::random_device random;
  token.clear();
  for (std::size_t i = 0; i < kTokenBytes; ++i) token += static_cast<char>(random() & 0xff);
  // Without a folder nothing is stored, and the new token serves this registration only.
  if (folder) hv::HVAtomicFile::write(file, token, 0600);
  return token;
}

}  // namespace

void Application::registerUserNotificationSettings(int types, std::vector<NotificationCategory> categories) {
  notificationTypes_ = types;
  categories_ = std::move(categories);
  // The settings can be read back at once, before the delegate hears of them. The delegate is
  // looked up when the step runs, so one set in the meantime gets the call.
  later([this] {
    if (delegate_) delegate_->applicationDidRegisterUserNotificationSettings();
  });
}

void Application::registerForRemoteNotifications() {
  ++remoteRegistrations_;
  later([this, token = keptDeviceToken()] {
    if (delegate_) delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(token);
  });
}

void Application::setApplicationState(State state) {
  const bool wasActive = state_ == State::Active;
  state_ = state;
  // Only crossing between Active and the other states is announced: Inactive to Background changes
  // state_ silently. As state_ is already set, observers that ask see the new state.
  if (wasActive == (state == State::Active)) return;
  hv::HVNotificationCenter::postNow(
      {std::string(wasActive ? kWillResignActiveNotification : kDidBecomeActiveNotification), std::nullopt, {}});
}

void Application::followSystemState() {
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
    // Qt's hidden and suspended states both become Background.
    setApplicationState(state == Qt::ApplicationActive     ? State::Active
                        : state == Qt::ApplicationInactive ? State::Inactive
                                                           : State::Background);
  });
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

void Application::willTerminate() {
  if (delegate_) delegate_->applicationWillTerminate();
  hv::HVNotificationCenter::postNow({std::string(kWillTerminateNotification), std::nullopt, {}});
}

bool Application::canOpenURL(const std::string& url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid()) return false;
  // These schemes carry no host, so the path must hold something: "tel:123" passes and a bare
  // "mailto:" does not.
  if (scheme == "tel" || scheme == "mailto") return !address.path().isEmpty();
  return (scheme == "http" || scheme == "https") && !address.host().isEmpty();
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) return false;
  // Recorded before the opener runs, so an address the opener turns down is in the list too.
  // Without an opener the result is true.
  opened_.push_back(url);
  return !opener_ || opener_(url);
}

bool Application::openOnDesktop(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void Application::setApplicationIconBadgeNumber(int badge) {
  const bool changed = badge != badge_;
  // Stored before publishing, so a publisher that asks for the badge gets the new number.
  badge_ = badge;
  if (changed && badgePublisher_) badgePublisher_(badge_);
}

void Application::setBadgePublisher(std::function<void(int)> publisher) {
  badgePublisher_ = std::move(publisher);
  if (badgePublisher_) badgePublisher_(badge_);
}

// The object keeps its address, so steps already queued with this pointer can still run; they find
// no delegate unless one is set again.
void Application::resetForTesting() { *this = Application(); }

}  // namespace ui
