/*
 * Gives each ad test a known start and leaves nothing behind in shared objects. The ad manager is
 * reset before and after, its draws come from the fixture's list, and the application's opener
 * records addresses while the fixture lives. Tests call startAds() when they need the site's ad
 * list.
 */
#include "KitTest.h"

#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"

namespace kittest {

void KitTest::SetUp() {
  ScreenSiteTest::SetUp();
  hv::TSLADManager::resetForTesting();
  // The draws wrap round: {0, 1} answers 0, 1, 0, 1. The list must not be empty, as its size is
  // the divisor.
  hv::TSLADManager::sharedInstance().setRandomSourceForTesting([this] { return randoms[drawn++ % randoms.size()]; });
  ui::Application::shared().setOpener([this](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  window = std::make_unique<ui::Window>();
  root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
}

void KitTest::TearDown() {
  hv::TSLADManager::resetForTesting();
  ui::testing::advanceTime(5);  // transitions finish while their screens live
  window.reset();
  root.reset();
  // The opener captures this fixture, so it must go before the fixture does.
  ui::Application::shared().setOpener(nullptr);
  ScreenSiteTest::TearDown();
}

void KitTest::startAds() {
  auto& manager = hv::TSLADManager::sharedInstance();
  manager.startWithAppKey("Hq7bDemoSite2", "1", 0);
  ASSERT_TRUE(pumpUntil([&manager] { return !manager.adModelList().empty(); }));
}

std::size_t KitTest::hits(const std::string& path, const std::string& queryPart) {
  std::size_t count = 0;
  for (const auto& request : site().requestsTo(path)) {
    // Every text ends with the empty text, so the default counts all requests to the path.
    if (request.query.ends_with(queryPart)) ++count;
  }
  return count;
}

}  // namespace kittest
