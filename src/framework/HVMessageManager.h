#pragma once
// The part of the message centre the tab bar listens to: state 5 carries the unread total (the red dot), state
// 4 asks for the message tab. Delivered through the notification "HVMessageManager" on the main thread.
#include <functional>

namespace hv {

class HVMessageManager {
 public:
  static constexpr int kStateOpenMessages = 4;
  static constexpr int kStateUnreadCount = 5;
  using Observer = std::function<void(int state, int value)>;

  static HVMessageManager& sharedInstance();

  // Only the given state reaches the observer; a target may observe several states.
  void addObserver(const void* target, int state, Observer observer);
  void removeObserver(const void* target);
  // Delivers later on the main thread.
  void postState(int state, int value);
  // Recounts the current member's unread messages, sets the app badge and posts state 5 with the count.
  void notificationMessageTag();
};

}  // namespace hv
