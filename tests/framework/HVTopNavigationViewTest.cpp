/*
 * Checks the bar at the top of a screen: where its buttons stand and how wide they are, which
 * title it shows, and what a tap on a button does. The bar is built from a module model with a
 * left and a right button list, and it reports taps to its owner through a callback that the
 * fixture records. Some taps are also handled by the bar itself: back pops the stack, and buttons
 * that need a member open the login page instead of reaching the owner.
 */
#include <gtest/gtest.h>

#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVTopButton.h"
#include "framework/HVTopNavigationView.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

// extParams is allocated even when unused, so a test can set a field on it directly. Leaving icon
// out means the button has no picture, which matters for its width.
std::shared_ptr<hv::HVComponentModel> component(const std::string& type, const std::string& title = "",
                                                std::optional<std::string> icon = {}) {
  auto made = std::make_shared<hv::HVComponentModel>();
  made->type = type;
  made->title = title;
  made->icon = std::move(icon);
  made->extParams = std::make_shared<hv::HVExtParamsModel>();
  return made;
}

// A 320-point bar on the test window's root, recording what reaches its owner.
class TopBarTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  }
  hv::HVTopNavigationView* makeBar(bool needBack, std::shared_ptr<hv::HVModuleModel> model,
                                   std::optional<std::string> title = {}) {
    auto* bar = new hv::HVTopNavigationView();
    tabBar_->view()->addSubview(bar);
    // The callback records the tapped button's component type, or an empty string if it has none.
    // It captures the fixture, so the bar must not report taps after the test has ended.
    bar->setupInitAndNeedBackButton(
        needBack, [this](ui::View* button) { reached_.push_back(hv::myModel(*button)->type.value_or("")); },
        std::move(model), std::move(title));
    return bar;
  }
  static std::shared_ptr<hv::HVModuleModel> module(hv::HVComponentList left, hv::HVComponentList right = {}) {
    auto made = std::make_shared<hv::HVModuleModel>();
    made->title = "版块";
    made->leftTopbarList = std::move(left);
    made->rightTopbarList = std::move(right);
    made->extParams = std::make_shared<hv::HVExtParamsModel>();
    return made;
  }
  // Finds a button by the type of the component behind it, which also covers the bar's own
  // "goBack" button. Gives the first match, or null if there is none.
  static hv::HVTopButton* buttonOf(hv::HVTopNavigationView* bar, const std::string& type) {
    for (auto* button : ui::testing::findViews<hv::HVTopButton>(bar)) {
      if (hv::myModel(*button)->type == type) return button;
    }
    return nullptr;
  }
  // The avatar picture beside the default button in the user button's head view, or null.
  static ui::ImageView* avatarOf(hv::HVTopButton* user) {
    for (auto* view : user->headView()->subviews()) {
      if (auto* image = dynamic_cast<ui::ImageView*>(view)) return image;
    }
    return nullptr;
  }
  // The tap goes to the inner button, since the wrapper does not take it itself; the events are
  // then pumped so that the owner's callback and any push have happened on return.
  void tapButton(hv::HVTopButton* button) {
    ui::testing::tap(ui::testing::findView<ui::Button>(button));
    ui::testing::pumpEvents();
    settle();
  }
  std::vector<std::string> reached_;
};

TEST_F(TopBarTest, ButtonsLineUpFromBothEdges) {
  auto* withoutBack = makeBar(false, module({component("search", "搜索")}));
  EXPECT_EQ(buttonOf(withoutBack, "search")->x(), 0);
  auto* withBack = makeBar(true, module({component("search", "搜索")}, {component("A"), component("B")}));
  EXPECT_EQ(buttonOf(withBack, "goBack")->x(), 0);
  // The back button takes the first 44-point slot and pushes the left list along by one.
  EXPECT_EQ(buttonOf(withBack, "search")->x(), 44);
  // The right list fills from the edge inwards, so the first entry is the outermost: A at 276, B
  // at 232.
  EXPECT_EQ(buttonOf(withBack, "A")->x(), 320 - 44);
  EXPECT_EQ(buttonOf(withBack, "B")->x(), 320 - 88);
  auto* noModel = makeBar(false, nullptr, std::string("关于"));
  EXPECT_NE(buttonOf(noModel, "goBack"), nullptr) << "a bar without a module always has its back button";
  EXPECT_EQ(noModel->titleLabel()->text(), "关于");
}

TEST_F(TopBarTest, ButtonWidthsFollowTitleLengthAndPicture) {
  struct Row {
    std::string type, title;
    std::optional<std::string> icon;
    double width;
  };
  // Of these rows only the web app with a four-character title and no picture gets 64. A picture,
  // a two-character title or another type brings the width back to 44.
  const Row rows[] = {
      {"webapp", "我的收藏", std::nullopt, 64}, {"webapp", "我的收藏", "fr_forum_ico27", 44},
      {"webapp", "收藏", std::nullopt, 44},     {"search", "搜索全站", std::nullopt, 44},
      {"sign", "每日签到", std::nullopt, 44},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(hv::HVTopNavigationView::buttonWidthFor(*component(row.type, row.title, row.icon)), row.width)
        << row.type << " " << row.title;
  }
}

TEST_F(TopBarTest, ADefaultTitleWinsUnlessItIsBlank) {
  auto model = module({});
  model->extParams->defaultTitle = "站点";
  auto* bar = makeBar(false, model);
  bar->setTitle("别的");
  EXPECT_EQ(bar->titleLabel()->text(), "站点");
  // The bar shares the model with the test and looks at the default title on each setTitle, so a
  // change made after set-up counts. A title of spaces is treated as none.
  model->extParams->defaultTitle = "   ";
  bar->setTitle("别的");
  EXPECT_EQ(bar->titleLabel()->text(), "别的");
}

TEST_F(TopBarTest, BackInAPresentedBarDoesNotPopButReachesTheOwner) {
  // Gives the stack a second screen, so that a pop would show as the depth falling from 2 to 1.
  nav().pushViewController(std::make_shared<ui::ViewController>(), false);
  auto* bar = makeBar(true, module({}));
  bar->setPresentControll(true);
  // In a presented bar the owner is expected to do the closing, so it hears of the tap while the
  // stack stays as it is.
  tapButton(buttonOf(bar, "goBack"));
  EXPECT_EQ(depth(), 2u);
  EXPECT_EQ(reached_, (std::vector<std::string>{"goBack"}));
  bar->setPresentControll(false);
  tapButton(buttonOf(bar, "goBack"));
  EXPECT_EQ(depth(), 1u);
}

TEST_F(TopBarTest, GatedButtonsWhileLoggedOutOpenTheLoginPageOnly) {
  setToken(std::nullopt);
  auto* bar = makeBar(false, module({component("fasttext", "发帖")}, {component("search", "搜索")}));
  tapButton(buttonOf(bar, "fasttext"));
  EXPECT_EQ(topTarget(), "HVLoginComponentView");
  // The gate comes before the callback: the owner never learns of a tap that led to the login
  // page.
  EXPECT_TRUE(reached_.empty());
  nav().popToRootViewControllerAnimated(false);
  // Popping the login page is not enough; its flag is cleared too, so the search tap starts from a
  // clean state and shows that search is not gated.
  hv::HVUserData::sharedInstance().setIsLoginNow(false);
  tapButton(buttonOf(bar, "search"));
  EXPECT_EQ(reached_, (std::vector<std::string>{"search"}));
}

TEST_F(TopBarTest, TheUserButtonShowsTheMembersAvatarAfterALogin) {
  setToken(std::nullopt);
  auto* bar = makeBar(false, module({component("userinfo", "我")}));
  auto* user = buttonOf(bar, "userinfo");
  EXPECT_EQ(avatarOf(user), nullptr);
  boost::json::object record{
      {"uid", "7"}, {"token", "token-7"}, {"secret", "s"}, {"avator", site().baseUrl() + "/kit/ad/ad71.png"}};
  hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", record}});
  hv::HVNotificationCenter::postHVUserLoginNotification();
  // The picture is loaded asynchronously, so the test waits for it. The lookup is repeated on each
  // round because the image view does not exist before the login.
  ASSERT_TRUE(pumpUntil([&] { return avatarOf(user) && !avatarOf(user)->isHidden(); }));
  auto* avatar = avatarOf(user);
  // The picture is centred in a 44-point button: 9 + 26 + 9. The radius of 13 is half its side,
  // which makes it a circle.
  EXPECT_EQ(avatar->frame(), ui::Rect(9, 9, 26, 26));
  EXPECT_EQ(avatar->cornerRadius(), 13);
}

}  // namespace
}  // namespace hvtest
