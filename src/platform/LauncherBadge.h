#pragma once
#include <memory>
#include <string>

namespace ui {

// The badge as desktop launchers show it: the launcher entry's Update signal on the session bus, for the app's
// desktop entry, with the count and whether to show it. A desktop without a session bus has no launcher to
// tell, and nothing is sent.
class LauncherBadge {
 public:
  // `desktopEntry` names the entry file ("hvforum.desktop"); the bus at `busAddress`, or the session bus.
  explicit LauncherBadge(const std::string& desktopEntry, const std::string& busAddress = {});
  ~LauncherBadge();
  LauncherBadge(const LauncherBadge&) = delete;
  LauncherBadge& operator=(const LauncherBadge&) = delete;

  bool isConnected() const;
  // A count of 0 or less hides the badge.
  void publish(int count);

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
  std::string appUri_;
};

}  // namespace ui
