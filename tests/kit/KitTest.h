#pragma once
// The kit's screen fixture: the local site and the Qt loop, a fresh ad manager with a fixed random source,
// a window whose root controller presents the ad pages, and a recorder in place of the desktop.
#include <memory>
#include <string>
#include <vector>

#include "kit/TSLADManager.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "screen-support/ScreenSiteTest.h"

namespace kittest {

class KitTest : public hvtest::ScreenSiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the ad manager against the site and waits for its ad list.
  void startAds();
  // Site requests to a path whose query ends with the text.
  std::size_t hits(const std::string& path, const std::string& queryPart = "");

  std::shared_ptr<ui::ViewController> root;
  std::unique_ptr<ui::Window> window;
  std::vector<std::string> opened;  // addresses handed to the desktop
  std::size_t drawn = 0;
  std::vector<std::uint32_t> randoms{0};  // what the random draws answer, in turn, round and round
};

}  // namespace kittest
