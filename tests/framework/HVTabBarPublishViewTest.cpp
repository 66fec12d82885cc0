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
    ui::SystemSound::setRecorderForTesting([this](const std::string&) { ++clicks_; });
  }
  void TearDown() override {
    ui::SystemSound::setRecorderForTesting({});
    FrameworkTest::TearDown();
  }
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
  const Row rows[] = {
      {5, 1, 63, 289},        {5, 2, 160, 289},       {5, 3, 257, 289},       {5, 4, 320.0 / 3, 389},
      {5, 5, 640.0 / 3, 389}, {4, 1, 320.0 / 3, 289}, {4, 2, 640.0 / 3, 289}, {4, 3, 320.0 / 3, 389},
      {4, 4, 640.0 / 3, 389}, {1, 1, 160, 389},       {9, 1, 63, 189},        {9, 9, 257, 389},
      {2, 2, 640.0 / 3, 389},
  };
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
    EXPECT_EQ(button->tag(), i);
    EXPECT_EQ(button->frame().size.width, 59);
    EXPECT_EQ(button->frame().size.height, 85);
    EXPECT_NE(ui::testing::findViewWithText(button, "按钮" + std::to_string(i)), nullptr);
  }
  EXPECT_NEAR(menu->publishButtons()[0]->frame().midY(), 189, 1e-9);
  EXPECT_NEAR(menu->publishButtons()[8]->frame().midY(), 389, 1e-9);
}

TEST_F(PublishMenuTest, BuiltInMenusShowTheSignInButtonOnlyWithTheSitesPlugin) {
  struct Row {
    int plugin;
    std::vector<int> tags;
    double voiceX;
  };
  const Row rows[] = {{0, {371, 372, 370, 374}, 640.0 / 3}, {1, {371, 372, 370, 374, 373}, 320.0 / 3}};
  for (const auto& row : rows) {
    boost::json::object record{
        {"uid", "7"}, {"token", "token-7"}, {"userSetting", {{"plugin", {{"dsu_paulsign", row.plugin}}}}}};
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
  ui::testing::tap(buttonWithTag(*menu, 374));
  ui::testing::advanceTime(0.6);
  EXPECT_TRUE(menu->isHidden());
  EXPECT_EQ(topTarget(), "NewPublishViewController");
  ASSERT_NE(topArgs<hv::route::Publish>(), nullptr);
  EXPECT_EQ(topArgs<hv::route::Publish>()->publishType, 377);

  menu->disMissSelf();
  ui::testing::advanceTime(0.6);
  for (auto* button : menu->publishButtons()) {
    EXPECT_EQ(button->alpha(), 1);
    EXPECT_TRUE(button->transform().isIdentity());
  }
}

// The tab bar is rebuilt (a new layout) while the tapped button flies: the flight's end opens nothing.
TEST_F(PublishMenuTest, AMenuDeletedWhileItsTappedButtonFliesOpensNothing) {
  auto* menu = makeMenu(0);
  ui::testing::tap(menu->disappearBtn());
  ui::testing::advanceTime(0.6);
  const std::string before = topTarget();
  ui::testing::tap(buttonWithTag(*menu, 374));
  ui::testing::advanceTime(0.2);
  menu->deleteLater();
  ui::testing::pumpEvents();
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(topTarget(), before);
}

}  // namespace
}  // namespace hvtest
