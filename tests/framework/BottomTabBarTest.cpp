/*
 * Drives the root tab bar with taps, message notifications and back gestures, then checks the
 * selected tab and the navigation stack. The fixture publishes a four-tab layout, builds the tab
 * bar on it, makes the bar the root of a slip navigation controller and registers both with
 * HVAppGlobals. Login state lives in the shared user session, so an action that needs a login
 * either goes ahead or pushes a login page. Tests call settle after an action, before they look at
 * its outcome.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/FrameworkFixture.h"
#include "framework/FrameworkRegistration.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVBottomTabBarController.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVMessageCentreHooks.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSlipNavigationController.h"
#include "framework/HVSquareComponentView.h"
#include "platform/Button.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

// The root tab bar over a layout of four tabs: quick publish, topics, messages (one message-list component) and
// the user centre (one user component).
class BottomTabBarTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    hv::registerFrameworkScreens();
    auto config = std::make_shared<hv::HVConfigModel>();
    config->navigationModel = std::make_shared<hv::HVNavigationModel>();
    // Ids run from 1 to 4 while buttons are indexed from 0 to 3, so tabButton(3) is the user
    // centre with id 4.
    addTab(*config, 1, "fastpost", {}, "");
    addTab(*config, 2, "full", {"topiclist"}, "首页");
    addTab(*config, 3, "full", {"messagelist"}, "消息");
    addTab(*config, 4, "full", {"userinfo"}, "我的");
    // The tab bar controller takes no layout argument, so the layout has to be in the globals
    // before the controller is made.
    hv::HVAppGlobals::shared().setGlobalConfigModel(config);
    tabs_ = std::make_shared<hv::HVBottomTabBarController>();
    slip_ = std::make_shared<hv::HVSlipNavigationController>(tabs_);
    slip_->setNavigationBarHidden(true, false);
    window_->setRootViewController(slip_);
    hv::HVAppGlobals::shared().setRoot(tabs_, slip_);
    settle();
  }
  void TearDown() override {
    // The globals were handed both controllers in SetUp; clearing them first means that they do
    // not refer to controllers released below.
    hv::HVAppGlobals::shared().resetForTesting();
    window_.reset();
    slip_.reset();
    tabs_.reset();
    FrameworkTest::TearDown();
  }
  static void addTab(hv::HVConfigModel& config, int id, std::string type, std::vector<std::string> components,
                     std::string title) {
    // A tab takes two entries that share an id: a module with its components, and a navigation
    // item with its title and icon. Both are appended in call order, which sets the button index.
    auto module = std::make_shared<hv::HVModuleModel>();
    module->moduleId = id;
    module->type = type;
    for (const auto& componentType : components) {
      auto component = std::make_shared<hv::HVComponentModel>();
      component->type = componentType;
      component->extParams = std::make_shared<hv::HVExtParamsModel>();
      module->componentList.push_back(component);
    }
    config.moduleList.push_back(module);
    hv::HVNavigationItemModel item;
    item.moduleId = id;
    item.title = title;
    item.icon = "fr_forum_main_bar_button" + std::to_string(id);
    config.navigationModel->navigationItemList.push_back(item);
  }
  // As the message centre posts its states: by name, the state as the object.
  static void postMessageState(int state, int value) {
    hv::HVNotificationCenter::postNow({std::string(hv::HVMessageCentreHooks::kNotificationName),
                                       std::to_string(state), {{"value", value}}});
  }
  ui::Button* tabButton(int index) { return tabs_->bottomNavigation()->buttonArray()[index]; }
  std::size_t stackDepth() { return slip_->viewControllers().size(); }
  static void tapComponent(const std::string& type) {
    auto component = std::make_shared<hv::HVComponentModel>();
    component->type = type;
    component->extParams = std::make_shared<hv::HVExtParamsModel>();
    hv::HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, component);
  }
  // Swipes back from the left. The first move covers just the distance at which the recognizer
  // starts, and the second drags 200 points further, far enough to count as going back. The clock
  // moves one 60 Hz frame between touches, so the moves are spread over time like real ones.
  void dragBack() {
    auto& touches = ui::TouchDispatcher::shared();
    const double start = ui::PanGestureRecognizer::kStartDistance;
    touches.begin(*window_, {100, 300});
    ui::testing::advanceTime(1.0 / 60);
    touches.move({100 + start, 300});
    ui::testing::advanceTime(1.0 / 60);
    touches.move({300 + start, 300});
    touches.end({300 + start, 300});
    settle();
  }
  bool loginOnTop() {
    // The cast gives null for other kinds of page, such as the tab bar itself, which then count as
    // no login page.
    auto* page = dynamic_cast<hv::HVPublicViewController*>(slip_->topViewController());
    return page && page->publicModel()->model->type == "login";
  }

  std::shared_ptr<hv::HVBottomTabBarController> tabs_;
  std::shared_ptr<hv::HVSlipNavigationController> slip_;
};

TEST_F(BottomTabBarTest, StartsOnTheFirstTabThatIsNotQuickPublish) {
  EXPECT_TRUE(tabs_->fastpost());
  EXPECT_EQ(tabs_->selectedIndex(), 1);
  EXPECT_EQ(tabs_->bottomNavigation()->hilightBtn(), tabButton(1));
  // The quick publish button keeps index 0 although it is hidden, so the visible tabs start at 1.
  EXPECT_TRUE(tabButton(0)->isHidden());
  EXPECT_EQ(tabButton(1)->displayedText(), "首页");
}

TEST_F(BottomTabBarTest, GatedTabsWhileLoggedOutOpenOneLoginPageAndKeepTheTab) {
  setToken(std::nullopt);
  ui::testing::tap(tabButton(3));
  settle();
  ui::testing::tap(tabButton(3));
  settle();
  // Depth 2 is the root plus one login page: the second tap added nothing, and the selection did
  // not move to a tab the user may not see yet.
  EXPECT_EQ(stackDepth(), 2u);  // one login page
  EXPECT_EQ(tabs_->selectedIndex(), 1);
  EXPECT_EQ(tabs_->bottomNavigation()->hilightBtn(), tabButton(1));

  slip_->popToRootViewControllerAnimated(false);
  setToken("token-1");
  // With a token the same tap selects the tab in place, so the stack stays at its root.
  ui::testing::tap(tabButton(3));
  settle();
  EXPECT_EQ(tabs_->selectedIndex(), 3);
  EXPECT_EQ(stackDepth(), 1u);
}

TEST_F(BottomTabBarTest, TheUnreadDotSitsOnTheMessageTab) {
  postMessageState(hv::HVMessageCentreHooks::kStateUnreadCount, 3);
  settle();
  ASSERT_NE(tabs_->messageTagView(), nullptr);
  EXPECT_FALSE(tabs_->messageTagView()->isHidden());
  EXPECT_EQ(tabs_->messageNavPosition(), 2);
  const double slot = ui::Screen::main().bounds().width() / 4;
  // Four tabs share the width equally. On a screen 320 wide a slot is 80, and for position 2 the
  // dot sits at (80 - 50) / 2 + 160 + 40 = 215.
  EXPECT_DOUBLE_EQ(tabs_->messageTagView()->x(), (slot - 50) / 2 + slot * 2 + 40);
  EXPECT_DOUBLE_EQ(tabs_->messageTagView()->y(), ui::Screen::main().bounds().height() - 45);
  postMessageState(hv::HVMessageCentreHooks::kStateUnreadCount, 0);
  settle();
  EXPECT_TRUE(tabs_->messageTagView()->isHidden());

  // Messages need a login too, so without the token the state below would lead to the login page
  // instead of tab 2.
  setToken("token-1");
  postMessageState(hv::HVMessageCentreHooks::kStateOpenMessages, 0);
  settle();
  EXPECT_EQ(tabs_->selectedIndex(), 2);
}

TEST_F(BottomTabBarTest, EachGatedActionOpensTheLoginPageAgainAfterItWentAwayByAnyRoad) {
  struct Action {
    const char* name;
    std::function<void()> run;
  };
  // Different entry points that must all end at the same login page, whether they start from a
  // tab, a component, a view or the bare check.
  const std::vector<Action> actions = {
      {"user tab", [&] { ui::testing::tap(tabButton(3)); }},
      {"sign-in", [] { tapComponent("sign"); }},
      {"quick text post", [] { tapComponent("fasttext"); }},
      {"quick picture post", [] { tapComponent("fastimage"); }},
      {"messages", [] { tapComponent("messagelist"); }},
      {"discover's own page",
       [] {
         hv::HVSquareComponentView square({0, 0, 320, 480});
         square.onclickItemWithType(1, {}, "");
       }},
      {"gate", [] { EXPECT_TRUE(hv::HVNavigationHelper::cheakNeedLogin()); }},
  };
  struct Road {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<Road> roads = {
      {"back", [&] { slip_->popViewControllerAnimated(true); }},
      {"drag", [&] { dragBack(); }},
      {"replaced by a push",
       [&] {
         // Swaps the whole stack, so the login page vanishes without being popped. The blank page
         // on top is then popped to return to depth 1.
         slip_->setViewControllers({tabs_, std::make_shared<ui::ViewController>()}, true);
         settle();
         slip_->popViewControllerAnimated(false);
       }},
      {"back without a slide", [&] { slip_->popToRootViewControllerAnimated(false); }},
  };
  auto& session = hv::HVUserData::sharedInstance();
  for (const auto& action : actions) {
    for (int round = 0; round < 5; ++round) {
      // Five rounds over four roads: rounds 0 to 3 take each road once, and round 4 (4 % 4 = 0)
      // takes the first again, so the action is also tried after the last road.
      const Road& road = roads[round % roads.size()];
      SCOPED_TRACE(std::string(action.name) + ", round " + std::to_string(round) + ", left by " + road.name);
      action.run();
      settle();
      ASSERT_TRUE(loginOnTop());
      ASSERT_EQ(slip_->viewControllers().size(), 2u);
      // In this test isLoginNow is true while the login page stands, not once the user has logged
      // in.
      EXPECT_TRUE(session.isLoginNow());
      action.run();  // a second tap while the page stands opens no second page
      settle();
      EXPECT_EQ(slip_->viewControllers().size(), 2u);
      road.leave();
      settle();
      EXPECT_EQ(slip_->viewControllers().size(), 1u);
      // The flag has to drop on every road, including those that involve no back tap; the next
      // round then checks that the action opens the page again.
      EXPECT_FALSE(session.isLoginNow());
    }
  }
}

}  // namespace
}  // namespace hvtest
