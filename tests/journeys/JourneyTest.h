#pragma once
// A member's journey in a real window: the local site with its chat broker on this process's threads, the
// shipped client as its own process in a window of a fresh X server, driven by the pointer and the keyboard.
// What happened is read from the site (its requests and its database) and from the window's pixels.
//
// Starting the server, the site and the client takes most of a journey's time, so the journeys of a suite
// share one start and run as steps in their written order: each step ends where the next can begin (the
// tabs' roots), and a step that fails restarts the client so the next one begins from the home tab.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ForumSite.h"
#include "LiveStack.h"
#include "journeys/JourneyDesk.h"
#include "journeys/JourneyScreens.h"
#include "support/TempDir.h"

namespace journey {

using namespace std::chrono_literals;

// A loaded two-core machine runs the suite beside the journeys: every wait is bounded, none is short.
constexpr auto kScreenBound = 30s;

// 小红, the member's one friend, whom the chat steps talk to.
constexpr std::int64_t kFriend = 3;

// The colour of the picture the member's photo library holds.
inline const QColor kPhotoGreen{32, 192, 64};

class JourneyTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  forumsite::ForumSite& site();

  static void startSite();
  static void stopSite();
  void startClient();
  // Starts the client against that site on that data folder, and waits for its window (not its tabs).
  void startClientOn(const std::string& site, const std::filesystem::path& data);
  void stopClient();
  // A cold start: a client that has shown a web page draws the next ones differently.
  void restartClient();
  // How a member or the desktop ends the client: its window's ✕ (a WM_DELETE_WINDOW message), or SIGTERM.
  enum class Ending { CloseWindow, Terminate };
  // Ends the client so and waits, bounded, for it to end on its own: its exit status, none when it still ran.
  std::optional<int> endClient(Ending how);
  struct Ended {
    int status;
    std::chrono::milliseconds took;  // from the close or the signal to the process gone
  };
  // Ends the client so, once, and times its end; none when it still ran at a bound far past the time an end takes
  // (it is then stopped).
  std::optional<Ended> endClientTimed(Ending how);

  void tap(QPoint point);
  void doubleTap(QPoint point, std::chrono::milliseconds gap);
  // Taps the field, types into it once the window stands still and reads it back: the step goes on only once
  // the field shows the text.
  void typeInto(const screens::Field& field, const std::string& text);
  void key(const std::string& name);
  void hold(QPoint point, std::chrono::milliseconds time);
  void drag(QPoint from, QPoint to);
  // Hands a push's payload to the running client, as a second start of it does.
  void handPush(const std::string& payload);
  QImage picture();
  // The id of the client's window now, if it has one shown.
  std::optional<std::string> windowId();
  // Whether the client's window asks the window manager for a place of its own; none when that cannot be read.
  std::optional<bool> windowAsksForAPlace();
  // Pictures of the window about every 100 ms, until one holds to `done` (the last one), within the bound.
  std::vector<QImage> film(const std::function<bool(const QImage&)>& done, std::chrono::milliseconds bound);
  // Keeps the window's picture (or one taken) under the test's name, for a person to look at when a journey fails.
  void keepPicture(const std::string& name);
  static void keepPicture(const std::string& name, const QImage& picture);

  // Whether the site was asked at that address `count` times, within the bound.
  bool asked(std::string_view urlKeyOrPath, std::size_t count = 1, std::chrono::milliseconds bound = kScreenBound);
  // Whether the window shows the colour (within a small distance) at `least` pixels of the rectangle, within
  // the bound.
  bool shows(const QRect& area, QColor colour, int least = 1, std::chrono::milliseconds bound = kScreenBound);
  // Whether the window no longer shows the colour anywhere in the rectangle, within the bound.
  bool hides(const QRect& area, QColor colour, std::chrono::milliseconds bound = kScreenBound);
  // How many pixels of the rectangle are near the colour, now or in a picture taken.
  int pixelsNear(const QRect& area, QColor colour);
  static int pixelsNear(const QImage& picture, const QRect& area, QColor colour);
  // How many pixels of the rectangle are dark now, as text and a caret draw, where a placeholder draws light grey.
  int darkPixelsOf(const QRect& area);

  // The journeys' member, made on the site's first start.
  std::int64_t member() const;
  bool memberHasSession();
  // Logs in through the 我的 tab as the journeys' member; returns once the site opened the session.
  void logIn();
  // Logs in unless the site already keeps a session for the member (a step before logged in).
  void stayLoggedIn();
  // Whether two pictures of the window in a row are the same (what moves has stopped), within the bound.
  bool settles(std::chrono::milliseconds bound = 10s);
  // Taps and waits for the navigation bar to change (a screen opened or went) and the window to settle.
  bool opens(QPoint point, std::chrono::milliseconds bound = kScreenBound);
  // Waits, bounded, until two looks at the window are the same: a sliding screen or panel has stopped.
  void standsStill();
  // Taps a tab and waits for the window to settle.
  void openTab(int index);
  // Goes back with the navigation bar's back button until the tab bar shows again.
  void backToTabs();
};

}  // namespace journey
