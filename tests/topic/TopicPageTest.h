#pragma once
// A window with a navigation stack, the topic lists and the topic page registered, the other screens they open
// recorded, and ways to open a topic as a member would.
#include <any>
#include <memory>
#include <string>

#include "framework/HVRouteTargets.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/ScreenSiteTest.h"
#include "topic/HVTopicContentViewController.h"

namespace hvtest {

class RecordedScreen : public ui::ViewController {
 public:
  RecordedScreen(std::string name, std::any args) : name(std::move(name)), args(std::move(args)) {}
  std::string name;
  std::any args;
};

class TopicPageTest : public ScreenSiteTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens board `boardId`'s topic list, taps the topic with that title and waits for its page's first rows.
  hv::HVTopicContentViewController* openFromBoard(const std::string& title, const std::string& boardId = "2",
                                                  double W = 375);
  // Opens the topic page for an id as the router does and waits for its first rows.
  hv::HVTopicContentViewController* openTopic(std::int64_t topicId, double W = 375);
  hv::HVTopicContentViewController* topPage();
  template <class Args>
  const Args* topRoute() {
    auto* recorded = dynamic_cast<RecordedScreen*>(nav_->topViewController());
    return recorded ? std::any_cast<Args>(&recorded->args) : nullptr;
  }
  std::string topRouteName();
  // Moves the clock and pumps until the shared and send queues have been idle twice in a row.
  void settle(double seconds = 0.3);
  void setWidth(double W);
  // Opens the page's menu with its more button and taps the row showing that string key's text.
  bool chooseMenu(hv::HVTopicContentViewController& page, const std::string& key);

  std::unique_ptr<ui::testing::AlertSink> alerts_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<ui::TabBarController> tabBar_;
  std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace hvtest
