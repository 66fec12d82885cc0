#pragma once
// A real X server of the journey's own (Xvfb on the first free display number), the programs started on it,
// the pointer and keyboard driven through xdotool as a person's device would, and pictures of the screen.
#include <QImage>
#include <QRect>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace journey {

struct Output {
  int status = -1;  // the exit status; -1 when the program did not end within its bound
  std::string text;
};

// Runs a program to its end within a bound, with these variables added to its environment.
Output run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
           std::chrono::milliseconds bound = std::chrono::seconds(20));

// Starts a program in the background, its output going to `log`; -1 when it could not start.
pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::filesystem::path& log);
// Asks the program to end, then ends it if it has not within the bound.
void stop(pid_t& pid, std::chrono::milliseconds bound = std::chrono::seconds(10));
// Waits for the program to end on its own: its exit status (128 + the signal's number when one ended it), or none
// when it still runs at the bound.
std::optional<int> waitForEnd(pid_t& pid, std::chrono::milliseconds bound);

// Polls until `done` holds, for at most `bound`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);

class Desk {
 public:
  Desk();  // throws std::runtime_error when no X server comes up
  ~Desk();
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  std::string display() const { return ":" + std::to_string(number_); }
  // The environment a program on this display gets.
  std::vector<std::string> environment() const;

  // Follows the largest shown window of that class, found within a bound.
  bool attach(const std::string& windowClass, std::chrono::milliseconds bound);
  // The id of the largest shown window of the class followed, now: a message banner's strip is a window of its own.
  std::optional<std::string> largestWindow();
  // Window-relative points of a 375x667 window.
  void tap(int x, int y);
  // Two taps at the point `gap` apart, as a person's slow double tap comes: one run of the tool times both, as
  // starting a second run could take longer than the gap on a loaded machine. The tool waits 0.1 s after each
  // click, so the second press comes about `gap` + 0.1 s after the first release, more on a loaded machine.
  void doubleTap(int x, int y, std::chrono::milliseconds gap);
  void drag(int x, int y, int toX, int toY);
  // A finger held still at the point for a time, then lifted.
  void hold(int x, int y, std::chrono::milliseconds time);
  void type(const std::string& text);
  // Asks the followed window to close as a window manager's ✕ or Alt+F4 does: a WM_DELETE_WINDOW message.
  bool closeWindow();
  // Whether the followed window asks the window manager for a place of its own (a position in its size hints, which
  // the manager keeps as the member's choice); none when the hints cannot be read.
  std::optional<bool> asksForAPlace();
  void key(const std::string& name);
  // The followed window as the screen shows it now (what other windows draw over it included); a null image
  // when it is not there.
  QImage picture();

 private:
  Output xdotool(std::vector<std::string> arguments);
  // Runs xdotool with the followed window's id in place of each "{window}".
  Output onWindow(const std::vector<std::string>& arguments);
  std::optional<QRect> geometryOf(const std::string& window);

  std::string windowClass_, window_;

  int number_ = -1;
  pid_t server_ = -1;
};

}  // namespace journey
