/*
 * Checks the publish menu that opens over the tab bar: the grid its buttons stand on, which
 * buttons a configured or built-in menu has, and its opening, closing and tap animations. The
 * animations run on a test clock, so each test taps, advances the time by a chosen amount and then
 * reads positions and visibility. The toggle both opens and closes the menu. A tap on a publish
 * button first closes the menu and then pushes the composer, so results are read only after enough
 * time has passed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/HVUserData.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVTabBarPublishView.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "platform/SystemSound.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

// A 320 × 568 menu over the test window's tab bar, with a logged-in member so quick publishing passes the gate.
class PublishMenuTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    setToken("token-7");
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    // The recorder captures this fixture, so TearDown removes it before the fixture goes away.
    ui::SystemSound::setRecorderForTesting([this](const std::string&) { ++clicks_; });
  }
  void TearDown() override {
    ui::SystemSound::setRecorderForTesting({});
    FrameworkTest::TearDown();
  }
  // With zero components the menu falls back to its built-in buttons; otherwise it shows the
  // configured ones. The item is a local whose address is passed in, so the menu may read it only
  // while it is being constructed.
  hv::HVTabBarPublishView* makeMenu(std::size_t components) {
    hv::HVBottomNavigationItem item;
    item.model = std::make_shared<hv::HVModuleModel>();
    item.model->type = "fastpost";
    for (std::size_t i = 0; i < components; ++i) {
      auto component = std::make_shared<hv::HVComponentModel>();
      component->type = "fasttext";
      component->title = "按钮" + std::to_string(i);
      component->icon = "fr_forum_ico27";
      item.model->componentList.push_back(component);
    }
    return new hv::HVTabBarPublishView({0, 0, 320, 568}, &item, tabBar_->view());
  }
  // Gives null when no button has the tag, as with the sign-in button on a site without the
  // plugin.
  ui::Button* buttonWithTag(hv::HVTabBarPublishView& menu, int tag) {
    for (auto* button : menu.publishButtons()) {
      if (button->tag() == tag) return button;
    }
    return nullptr;
  }
  int clicks_ = 0;
};

TEST_F(PublishMenuTest, ButtonCentresFollowTheGrid) {
  struct Row {
    int count, index;
    double x, y;
  };
  // Indices count from 1. The bottom row is centred at y = 389 and each row above it is 100
  // higher. A full row has its centres at x = 63, 160 and 257, a row of two at thirds of the
  // width, and a single button in the middle. Four buttons form two rows of two, while five form a
  // row of three over a row of two: button 4 of 5 lands at (106.7, 389).
  const Row rows[] = {
      {5, 1, 63, 289},        {5, 2, 160, 289},       {5, 3, 257, 289},       {5, 4, 320.0 / 3, 389},
      {5, 5, 640.0 / 3, 389}, {4, 1, 320.0 / 3, 289}, {4, 2, 640.0 / 3, 289}, {4, 3, 320.0 / 3, 389},
      {4, 4, 640.0 / 3, 389}, {1, 1, 160, 389},       {9, 1, 63, 189},        {9, 9, 257, 389},
      {2, 2, 640.0 / 3, 389},
  };
  // The index and count are passed in explicitly, so the number of buttons this menu really has
  // does not affect the result.
  auto* menu = makeMenu(0);
  for (const auto& row : rows) {
    const ui::Point centre = menu->getCentPointWithIndex(row.index, row.count);
    EXPECT_NEAR(centre.x, row.x, 1e-9) << row.index << " of " << row.count;
    EXPECT_NEAR(centre.y, row.y, 1e-9) << row.index << " of " << row.count;
  }
}

TEST_F(PublishMenuTest, ConfiguredMenusShowAtMostNineButtons) {
  auto* menu = makeMenu(12);
  ASSERT_EQ(menu->publishButtons().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    ui::Button* button = menu->publishButtons()[i];
    // Configured buttons are tagged with their position from 0, unlike the built-in ones, whose
    // tags start at 370.
    EXPECT_EQ(button->tag(), i);
    EXPECT_EQ(button->frame().size.width, 59);
    EXPECT_EQ(button->frame().size.height, 85);
    EXPECT_NE(ui::testing::findViewWithText(button, "按钮" + std::to_string(i)), nullptr);
  }
  // Nine buttons fill three rows, so the first row is centred at 389 - 200 = 189.
  EXPECT_NEAR(menu->publishButtons()[0]->frame().midY(), 189, 1e-9);
  EXPECT_NEAR(menu->publishButtons()[8]->frame().midY(), 389, 1e-9);
}

TEST_F(PublishMenuTest, BuiltInMenusShowTheSignInButtonOnlyWithTheSitesPlugin) {
  struct Row {
    int plugin;
    std::vector<int> tags;
    double voiceX;
  };
  // The sign-in button, tag 373, is added last. That still moves the voice button: as 4 of 4 it is
  // the right one of a pair at 640 / 3, as 4 of 5 the left one at 320 / 3.
  const Row rows[] = {{0, {371, 372, 370, 374}, 640.0 / 3}, {1, {371, 372, 370, 374, 373}, 320.0 / 3}};
  for (const auto& row : rows) {
    boost::json::object record{
        {"uid", "7"}, {"token", "token-7"}, {"userSetting", {{"plugin", {{"dsu_paulsign", row.plugin}}}}}};
    // The plugin setting is read while the buttons are created, so the session must be stored
    // before the menu is made.
    hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", record}});
    auto* menu = makeMenu(0);
    std::vector<int> tags;
    for (auto* button : menu->publishButtons()) tags.push_back(button->tag());
    EXPECT_EQ(tags, row.tags);
    EXPECT_NEAR(buttonWithTag(*menu, 374)->frame().midX(), row.voiceX, 1e-9);
    EXPECT_NE(ui::testing::findViewWithText(buttonWithTag(*menu, 374), "语音"), nullptr);
  }
}

TEST_F(PublishMenuTest, TheToggleOpensThenClosesWithAClickEachTime) {
  auto* menu = makeMenu(0);
  EXPECT_TRUE(menu->isHidden());
  ui::testing::tap(menu->disappearBtn());
  EXPECT_FALSE(menu->isHidden());
  EXPECT_TRUE(menu->disappearBtn()->isSelected());
  ui::testing::advanceTime(0.05);
  ui::testing::advanceTime(0.5);
  ui::Button* voice = buttonWithTag(*menu, 374);
  EXPECT_FALSE(voice->isHidden());
  EXPECT_NEAR(voice->frame().midY(), 389, 0.5) << "settled after flying up";
  ui::testing::tap(menu->disappearBtn());
  // Closing takes effect in stages: 0.3 s after the tap the menu is still showing, and by 0.6 s it
  // is hidden and the toggle deselected.
  ui::testing::advanceTime(0.3);
  EXPECT_FALSE(menu->isHidden()) << "the buttons drop first";
  ui::testing::advanceTime(0.3);
  EXPECT_TRUE(menu->isHidden());
  EXPECT_FALSE(menu->disappearBtn()->isSelected());
  EXPECT_EQ(clicks_, 2);
}

TEST_F(PublishMenuTest, TheVoiceButtonOpensTheComposerForVoiceAndReopeningRestoresTheButtons) {
  auto* menu = makeMenu(0);
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  // The composer opens at the end of the tapped button's flight, not at the tap itself.
  ui::testing::tap(buttonWithTag(*menu, 374));
  ui::testing::advanceTime(0.6);
  EXPECT_TRUE(menu->isHidden());
  EXPECT_EQ(topTarget(), "NewPublishViewController");
  ASSERT_NE(topArgs<hv::route::Publish>(), nullptr);
  // For voice the button's tag, 374, is not the publish type, which is 377. The text button, by
  // contrast, passes its tag on unchanged.
  EXPECT_EQ(topArgs<hv::route::Publish>()->publishType, 377);

  // Called on the hidden menu, this opens it again. The tap's animation must leave nothing behind,
  // so each button is expected opaque and untransformed.
  menu->disMissSelf();
  ui::testing::advanceTime(0.6);
  for (auto* button : menu->publishButtons()) {
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_TRUE(button->transform().isIdentity());
  }
}

// Every way of closing the menu and opening it again, each run three times in one run: after each fly-up every
// button stands at its grid place inside the window, where a tap reaches it. Before, a close by the toggle or
// the background left each button where its drop ended, below the window, and the next fly-up went there.
TEST_F(PublishMenuTest, EveryOpeningFliesTheButtonsToTheirGridPlaces) {
  struct Road {
    const char* name;
    double closeAfter;  // seconds open before the close
    bool byBackground;
    double reopenAfter;  // seconds from the close to the next opening
  };
  // The third road reopens at 0.5 s, when the menu has hidden but the last button is still
  // dropping. The fourth closes at 0.25 s, while the buttons are still flying up.
  const Road roads[] = {
      {"the toggle", 0.6, false, 0.6},
      {"the background", 0.6, true, 0.6},
      {"the toggle as soon as the menu hid", 0.6, false, 0.5},
      {"a double tap on the toggle", 0.25, false, 0.6},
  };
  auto* menu = makeMenu(0);
  ui::View* root = menu->rootView();
  const auto& buttons = menu->publishButtons();
  const int n = static_cast<int>(buttons.size());
  // Relies on the order of the menu's subviews, so inserting a view beneath this one breaks the
  // lookup.
  const ui::View* background = menu->subviews()[1];  // the full-size button over the frosted pane
  // Grid places count from 1 and the button list from 0, hence k - 1. Must be called after the
  // fly-up has ended.
  auto expectAtGridPlaces = [&](const std::string& when) {
    for (int k = 1; k <= n; ++k) {
      ui::Button* button = buttons[k - 1];
      const ui::Point place = menu->getCentPointWithIndex(k, n);
      EXPECT_NEAR(button->frame().midX(), place.x, 0.5) << "button " << k << ", " << when;
      EXPECT_NEAR(button->frame().midY(), place.y, 0.5) << "button " << k << ", " << when;
      const ui::Rect frame = button->frame();  // the menu covers the window
      EXPECT_TRUE(frame.x() >= 0 && frame.y() >= 0 && frame.maxX() <= menu->width() && frame.maxY() <= menu->height())
          << "button " << k << " outside the window, " << when;
      EXPECT_TRUE(ui::testing::isVisible(button)) << "button " << k << ", " << when;
      // The hit test starts at the root view, so a button that has the right frame but is covered
      // by another view still fails.
      EXPECT_EQ(root->hitTest(menu->convertPoint(place, nullptr)), button) << "button " << k << ", " << when;
    }
  };
  for (const auto& road : roads) {
    // The first opening of a road follows the previous road's close, so the changeover between two
    // ways of closing is covered too.
    for (int opening = 1; opening <= 3; ++opening) {
      const std::string when = std::string("opening ") + std::to_string(opening) + " after " + road.name;
      ui::testing::tap(menu->disappearBtn());
      ui::testing::advanceTime(road.closeAfter);
      // After 0.25 s the buttons are still moving, so the double-tap road skips this check. Its
      // effect on the positions is caught by the opening after the loop.
      if (road.closeAfter > 0.5) expectAtGridPlaces(when);
      if (road.byBackground) {
        // The point (160, 40) lies well above the top row of the built-in menu, whose centre is at
        // 289, so the tap reaches the background and no button.
        EXPECT_EQ(ui::testing::tapAt(root, menu->convertPoint({menu->width() / 2, 40}, nullptr)), background) << when;
      } else {
        ui::testing::tap(menu->disappearBtn());
      }
      ui::testing::advanceTime(road.reopenAfter);
      EXPECT_TRUE(menu->isHidden()) << when;
      if (road.reopenAfter < 0.6) continue;  // the last drop ends 0.55 s after the close
      // A finished drop leaves the centre 50 points below the menu's bottom edge, at 618 here. The
      // next fly-up has to bring it back from there.
      for (ui::Button* button : buttons) {
        EXPECT_NEAR(button->frame().midY(), menu->height() + 50, 0.5) << "dropped, " << when;
      }
    }
  }
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  expectAtGridPlaces("the last opening");
  ui::Button* text = buttonWithTag(*menu, hv::HVTabBarPublishView::kTagText);
  EXPECT_EQ(ui::testing::tapAt(root, menu->convertPoint(text->center(), nullptr)), text);
  ui::testing::advanceTime(0.6);
  EXPECT_TRUE(menu->isHidden());
  EXPECT_EQ(topTarget(), "NewPublishViewController");
  ASSERT_NE(topArgs<hv::route::Publish>(), nullptr);
  EXPECT_EQ(topArgs<hv::route::Publish>()->publishType, hv::HVTabBarPublishView::kTagText);
}

// Two closes in a row (a double tap on the toggle as it closes) and an opening once the first has hidden the
// menu: the opening stays open, its buttons at their places; the second close's late steps do not reach it.
TEST_F(PublishMenuTest, AnOpeningAfterTwoClosesStaysOpen) {
  auto* menu = makeMenu(0);
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  // The first close starts here and the second 0.3 s later, before the menu has hidden, so their
  // delayed steps run about 0.3 s apart.
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.3);
  ui::testing::tap(menu->disappearBtn());
  // Small steps stop the clock soon after the first close hides the menu, leaving the second
  // close's steps still pending. The bound of 40 steps, one second in all, keeps a menu that never
  // hides from looping for ever.
  for (int step = 0; step < 40 && !menu->isHidden(); ++step) ui::testing::advanceTime(0.025);
  ASSERT_TRUE(menu->isHidden());
  ui::testing::tap(menu->disappearBtn());
  // Long enough for the pending steps of the second close to come due during this opening.
  ui::testing::advanceTime(0.6);
  EXPECT_FALSE(menu->isHidden());
  EXPECT_TRUE(menu->disappearBtn()->isSelected());
  const int n = static_cast<int>(menu->publishButtons().size());
  for (int k = 1; k <= n; ++k) {
    EXPECT_NEAR(menu->publishButtons()[k - 1]->frame().midY(), menu->getCentPointWithIndex(k, n).y, 0.5) << k;
  }
}

// The tab bar is rebuilt (a new layout) while the tapped button flies: the flight's end opens nothing.
TEST_F(PublishMenuTest, AMenuDeletedWhileItsTappedButtonFliesOpensNothing) {
  auto* menu = makeMenu(0);
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  const std::string before = topTarget();
  ui::testing::tap(buttonWithTag(*menu, 374));
  // Stops partway through the flight, so its end is still to come when the menu is deleted.
  ui::testing::advanceTime(0.2);
  menu->deleteLater();
  // deleteLater only schedules the deletion; pumping the events carries it out before the clock
  // moves on.
  ui::testing::pumpEvents();
  // Passes the moment at which the flight would have ended and the composer opened.
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(topTarget(), before);
}

}  // namespace
}  // namespace hvtest
