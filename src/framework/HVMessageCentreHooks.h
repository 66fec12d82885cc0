#pragma once
// What the tab bar needs of the message centre, which lives in a later layer: the name and states of its
// notification, and the badge recount that layer fills at start.
#include <functional>
#include <string_view>

namespace hv {

class HVMessageCentreHooks {
 public:
  static constexpr std::string_view kNotificationName = "HVMessageManager";
  static constexpr int kStateOpenMessages = 4;
  static constexpr int kStateUnreadCount = 5;  // the notification's "value" is the total

  static void setBadgeRecount(std::function<void()> recount);
  // Recounts the unread total, which comes back as state 5; nothing until the message centre is there.
  static void recountBadge();
};

}  // namespace hv
