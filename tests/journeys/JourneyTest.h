#pragma once
// A member's journey in a real window: the local site with its chat broker on this process's threads, the
// shipped client as its own process in a window of a fresh X server, driven by the pointer and the keyboard.
// What happened is read from the site (its requests and its database) and from the window's pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>

#include "ForumSite.h"
#include "LiveStack.h"
#include "journeys/JourneyDesk.h"
#include "support/TempDir.h"

namespace journey {

using namespace std::chrono_literals;

// A loaded two-core machine runs the suite beside the journeys: every wait is bounded, none is short.
constexpr auto kScreenBound = 30s;

class JourneyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  forumsite::ForumSite& site() { return *site_; }
  Desk& desk() { return *desk_; }
  const std::string& window() const { return window_; }

  void startSite();
  void stopSite();
  void startClient();

  void tap(int x, int y) { desk_->tap(window_, x, y); }
  void type(const std::string& text) { desk_->type(window_, text); }
  QImage picture() { return desk_->picture(window_); }
  // Keeps the window's picture under the test's name, for a person to look at when a journey fails.
  void keepPicture(const std::string& name);

  // Whether the site was asked at that address `count` times, within the bound.
  bool asked(std::string_view urlKeyOrPath, std::size_t count = 1, std::chrono::milliseconds bound = kScreenBound);
  // Whether the window shows the colour (within a small distance) somewhere in the rectangle, within the bound.
  bool shows(const QRect& area, QColor colour, std::chrono::milliseconds bound = kScreenBound);
  // How many pixels of the rectangle are near the colour, now.
  int pixelsNear(const QRect& area, QColor colour);

  // The journeys' member, made on the site's first start.
  std::int64_t member() const { return member_; }
  // Logs in through the 我的 tab as the journeys' member; returns once the site opened the session.
  void logIn();

 private:
  std::unique_ptr<hvtest::TempDir> folder_;
  std::unique_ptr<Desk> desk_;
  std::unique_ptr<forumsite::ForumSite> site_;
  std::unique_ptr<forumsite::LiveStack> live_;
  int sitePort_ = 0, brokerPort_ = 0;
  std::int64_t member_ = 0;
  pid_t client_ = -1;
  std::string window_;
};

}  // namespace journey
