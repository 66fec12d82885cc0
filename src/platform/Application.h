#pragma once
#include <boost/json/object.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The running app as the platform sees it: its state, the badge, the push and URL callbacks it delivers, memory
// warnings, and opening addresses in other apps. One per process; main thread only.
class Application {
 public:
  enum class State { Active, Inactive, Background };

  // What the app answers to; every call has a do-nothing default.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void applicationDidReceiveMemoryWarning() {}
    virtual bool applicationOpenURL(const std::string& /*url*/, const std::string& /*sourceApplication*/) {
      return false;
    }
    // The token's bytes.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& /*token*/) {}
    virtual void applicationDidRegisterUserNotificationSettings() {}
    virtual void applicationDidReceiveRemoteNotification(const boost::json::object& /*payload*/) {}
    virtual void applicationWillTerminate() {}
  };

  static Application& shared();

  Delegate* delegate() const { return delegate_; }
  void setDelegate(Delegate* delegate) { delegate_ = delegate; }

  // Posted at once, on the main thread, when the app stops or starts being the active one.
  static constexpr std::string_view kWillResignActiveNotification = "ApplicationWillResignActive";
  static constexpr std::string_view kDidBecomeActiveNotification = "ApplicationDidBecomeActive";
  // Posted at once, on the main thread, after the delegate heard of it: the last moment to keep what the member
  // typed, however the run ends (the window closed, the session ending it, the client's own quit).
  static constexpr std::string_view kWillTerminateNotification = "ApplicationWillTerminate";

  State applicationState() const { return state_; }
  void setApplicationState(State state);
  int applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(int badge);
  // Where the badge shows on the desktop (a launcher): told the number now and at every change.
  void setBadgePublisher(std::function<void(int badge)> publisher);

  // What alerts may show: the types (badge 1, sound 2, alert 4) and the categories' action identifiers.
  struct NotificationCategory {
    std::string identifier;
    std::vector<std::string> actionIdentifiers;
  };
  void registerUserNotificationSettings(int types, std::vector<NotificationCategory> categories);
  int notificationTypes() const { return notificationTypes_; }
  const std::vector<NotificationCategory>& notificationCategories() const { return categories_; }
  // Push stand-in: the device token is made once and kept in the data folder, so it stays the same across
  // runs; it reaches the delegate on the next turn of the loop.
  void registerForRemoteNotifications();
  int remoteRegistrations() const { return remoteRegistrations_; }
  // Follows the Qt application's state: active while one of its windows has the focus.
  void followSystemState();

  // Incoming: an address or a push payload reaching the running app.
  bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = {});
  void deliverRemoteNotification(const boost::json::object& payload);
  void didReceiveMemoryWarning();
  // The run is ending: tells the delegate, then posts the notice.
  void willTerminate();

  // Outgoing: hands an address to the system: http and https with a host, tel: (callers ask the member
  // first) and mailto:. Any other address is refused. Every address handed on is recorded; the opener decides
  // what happens to it, and without one (tests, the tour) nothing else does.
  using Opener = std::function<bool(const std::string& url)>;
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  static bool canOpenURL(const std::string& url);
  bool openURL(const std::string& url);
  // The desktop's handler for the address, started directly, never through a shell.
  static bool openOnDesktop(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }

  void resetForTesting();

 private:
  Delegate* delegate_ = nullptr;
  State state_ = State::Active;
  int badge_ = 0;
  std::function<void(int)> badgePublisher_;
  Opener opener_;
  std::vector<std::string> opened_;
  int notificationTypes_ = 0;
  std::vector<NotificationCategory> categories_;
  int remoteRegistrations_ = 0;
};

}  // namespace ui
