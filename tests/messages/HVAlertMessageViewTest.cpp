#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "api/HVConfigModel.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "messages/HVAlertMessageView.h"
#include "messages/MessagesFixture.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/SystemSound.h"
#include "platform/testing/Testing.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"

namespace hvtest {
namespace {

using hv::HVAlertMessageView;

class HVAlertMessageViewTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    ui::SystemSound::setRecorderForTesting([this](const std::string&) { ++sounds_; });
  }
  HVAlertMessageView& banner() { return HVAlertMessageView::sharedInstance(); }
  double width() { return ui::Screen::main().bounds().width(); }
  static std::shared_ptr<hv::HVPmModel> from(const std::string& uid, const std::string& name) {
    auto pm = std::make_shared<hv::HVPmModel>();
    pm->fromUid = uid;
    pm->name = boost::json::value(name);
    return pm;
  }
  // Shown and slid in, so a tap reaches it.
  void show(std::shared_ptr<hv::HVPmModel> model) {
    banner().alertMessageViewWithPmModel(std::move(model), 10);
    for (int i = 0; i < 6; ++i) ui::testing::advanceTime(0.1);
  }
  std::string shownText() {
    auto* label = ui::testing::findView<ui::Label>(banner().msgBox());
    return label ? label->text() : "";
  }
  int sounds_ = 0;
};

TEST_F(HVAlertMessageViewTest, SlidesInWithASoundStaysItsTimeAndHandsTheKeyWindowBack) {
  banner().alertMessageViewWithPmModel(from("3", "小红"), 10);
  EXPECT_EQ(sounds_, 1);
  EXPECT_EQ(shownText(), "小红");
  EXPECT_TRUE(banner().window()->isKeyWindow());
  EXPECT_EQ(banner().window()->frame(), ui::Rect(0, 0, width(), 20));
  EXPECT_DOUBLE_EQ(banner().window()->windowLevel(), ui::Window::kLevelAlert);
  ui::testing::advanceTime(0.3);
  EXPECT_DOUBLE_EQ(banner().msgBox()->x(), width() - 125);
  ui::testing::advanceTime(0.1);
  ui::testing::advanceTime(0.2);
  EXPECT_DOUBLE_EQ(banner().msgBox()->x(), width() - 110);
  ui::testing::advanceTime(9.9);
  EXPECT_TRUE(banner().window()->isKeyWindow());
  ui::testing::advanceTime(0.1);
  ui::testing::advanceTime(0.3);
  EXPECT_DOUBLE_EQ(banner().msgBox()->x(), width());
  EXPECT_TRUE(window_->isKeyWindow());

  hv::HVUserData::sharedInstance().setSoundAlertShow(false);
  banner().alertMessageViewWithPmModel(nullptr, 10);
  EXPECT_EQ(sounds_, 1) << "the member turned the sound off";
  EXPECT_EQ(shownText(), "您有新消息");
}

// The banner's strip is key while it shows, but a toast or a text that goes by itself belongs to the app's window:
// in the strip it would be cut to the status bar's height.
TEST_F(HVAlertMessageViewTest, ATextShownWhileTheBannerIsUpIsCentredWholeOverTheAppsWindow) {
  const std::string text = "最多1000个字，多出的部分没有放进输入框";
  const std::pair<const char*, std::function<void()>> shows[] = {
      {"toast", [&text] { hv::HVAlertViewShowWithTitleAutoDismiss(text, 2); }},
      {"passing text", [&text] { hv::HVAlertLoadingView::sharedInstance().showLabelView(text, 2); }},
  };
  for (const auto& [what, showText] : shows) {
    SCOPED_TRACE(what);
    show(from("3", "小红"));
    ASSERT_TRUE(banner().window()->isKeyWindow());
    showText();
    ui::testing::advanceTime(0.3);
    EXPECT_EQ(ui::testing::findViewWithText(banner().window(), text), nullptr);
    ui::View* shown = ui::testing::findViewWithText(window_.get(), text);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(ui::testing::isVisible(shown));
    const ui::Rect drawn = shown->convertRect(shown->bounds(), window_.get());
    EXPECT_NEAR(drawn.midX(), window_->bounds().midX(), 1);
    EXPECT_NEAR(drawn.midY(), window_->bounds().midY(), window_->h() / 10) << "about the middle";
    EXPECT_GE(drawn.x(), 0);
    EXPECT_GE(drawn.y(), hv::HVAlertLoadingView::kStatusBarHeight);
    EXPECT_LE(drawn.maxX(), window_->w());
    EXPECT_LE(drawn.maxY(), window_->h());
    ui::testing::advanceTime(1.7);
    ui::testing::advanceTime(0.5);
    EXPECT_EQ(ui::testing::findViewWithText(window_.get(), text), nullptr);
  }
}

// A window of its own over the app's would stay on screen as a strip of old pixels where nothing blends it with
// what lies under it: it goes once the box is out, and comes back with the next banner.
TEST_F(HVAlertMessageViewTest, TheBannersWindowLeavesTheScreenOnceItsBoxIsOut) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    show(from("3", "小红"));
    EXPECT_TRUE(banner().window()->isVisible());
    ui::testing::advanceTime(10);
    ui::testing::advanceTime(0.3);
    EXPECT_FALSE(banner().window()->isVisible());
    const auto shown = ui::Window::windows();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), banner().window()), 0);
    EXPECT_TRUE(window_->isKeyWindow());
  }
}

// Each showing stays its own time: the dismissal an earlier one scheduled does not take a later banner away.
TEST_F(HVAlertMessageViewTest, ALaterBannerStaysItsOwnTime) {
  banner().alertMessageViewWithPmModel(from("3", "小红"), 10);
  for (int i = 0; i < 6; ++i) ui::testing::advanceTime(0.1);
  ui::testing::advanceTime(4.4);
  banner().alertMessageViewWithPmModel(from("4", "阿强"), 10);
  for (int i = 0; i < 6; ++i) ui::testing::advanceTime(0.1);
  ui::testing::advanceTime(5);
  ui::testing::advanceTime(0.3);
  EXPECT_DOUBLE_EQ(banner().msgBox()->x(), width() - 110) << "the first banner's time is over, not the second's";
  EXPECT_TRUE(banner().window()->isKeyWindow());
  ui::testing::advanceTime(4.6);
  ui::testing::advanceTime(0.2);
  ui::testing::advanceTime(0.3);
  EXPECT_DOUBLE_EQ(banner().msgBox()->x(), width()) << "gone ten seconds after it slid in";
  EXPECT_EQ(shownText(), "阿强");
}

TEST_F(HVAlertMessageViewTest, ATapLeadsToTheConversationOrTheMessageScreens) {
  recordRoute<hv::route::ChatRoom>("HVMsgChatRoomViewController");
  auto& centre = hv::HVMessageManager::sharedInstance();

  // Another partner's chat is open: it closes and the new partner's opens.
  centre.setPmId("4");
  show(from("3", "小红"));
  takeStates();
  ui::testing::tap(banner().msgBox());
  ui::testing::pumpEvents();
  EXPECT_EQ(takeStates(), (std::vector<std::string>{"2"}));
  ASSERT_NE(topRoute<hv::route::ChatRoom>(), nullptr);
  EXPECT_EQ(topRoute<hv::route::ChatRoom>()->pmModel.fromUid, "3");
  centre.setPmId(std::nullopt);

  // No message tab and no conversation list: a new list opens.
  centre.removeObserver(this, hv::HVMessageManager::kShowUserList);
  show(nullptr);
  ui::testing::tap(banner().msgBox());
  ui::testing::pumpEvents();
  auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->publicModel()->model->type, "messagelist");

  // A live list is brought forward instead.
  int listed = 0;
  centre.addObserver(&listed, hv::HVMessageManager::kShowUserList, [&](const auto&) { ++listed; });
  const auto depth = nav_->viewControllers().size();
  show(nullptr);
  ui::testing::tap(banner().msgBox());
  ui::testing::pumpEvents();
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(nav_->viewControllers().size(), depth);
  centre.removeObserver(&listed);

  // With a message tab: back to the tabs, which select it.
  auto config = std::make_shared<hv::HVConfigModel>();
  config->navigationModel = std::make_shared<hv::HVNavigationModel>();
  auto module = std::make_shared<hv::HVModuleModel>();
  module->moduleId = 3;
  auto component = std::make_shared<hv::HVComponentModel>();
  component->type = "messagelist";
  module->componentList.push_back(component);
  config->moduleList.push_back(module);
  hv::HVNavigationItemModel item;
  item.moduleId = 3;
  config->navigationModel->navigationItemList.push_back(item);
  hv::HVAppGlobals::shared().setGlobalConfigModel(config);
  show(nullptr);
  takeStates();
  ui::testing::tap(banner().msgBox());
  ui::testing::advanceTime(0.5);
  EXPECT_EQ(takeStates(), (std::vector<std::string>{"4"}));
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace hvtest
