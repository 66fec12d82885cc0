/*
 * Checks the discover page: how it sorts the configured groups into slides, fixed rows and
 * modules, rebuilds them after a login, and turns a click on a row into a pushed screen. The page
 * gets its inner view from the screen registry, where SetUp registers a recording double, so the
 * tests can read the lists the page handed over. Clicks are simulated by calling the page's
 * delegate method with a type, an object and a title. The site configuration has to be loaded into
 * the app globals before a page is opened, because the page's component is looked up there.
 */
#include <gtest/gtest.h>

#include "api/HVConfigService.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVSquareComponentView.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using Rows = std::vector<hv::TSLSquareViewModel>;

// Stands in for the kit's square view: keeps what the page hands it.
class RecordingSquareView : public hv::TSLSquareViewInterface {
 public:
  using TSLSquareViewInterface::TSLSquareViewInterface;
  void setSlideViewArray(Rows items) override { slides = std::move(items); }
  void setDefaultViewArray(Rows rows) override { fixed = std::move(rows); }
  // Returns a reference to the stored rows, so a caller can change them in place without going
  // through the setter.
  Rows& defaultViewArray() override { return fixed; }
  void setModuleViewArray(Rows rows) override { modules = std::move(rows); }
  void setUserIcon(const std::string&) override {}
  void setDelegate(hv::TSLSquareViewDelegate* d) override { delegate = d; }
  void loadView() override { ++loads; }
  void reloadSquareUserIcon(const std::string&) override {}
  void viewDidAppear(bool) override { ++appearances; }
  Rows slides, fixed, modules;
  hv::TSLSquareViewDelegate* delegate = nullptr;
  int loads = 0;
  int appearances = 0;
};

// Joins type and title into one string per row, so a single comparison checks order, type and
// text, and a failure prints all of them readably.
std::vector<std::string> titles(const Rows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(std::to_string(row.type) + " " + row.title);
  return out;
}

class SquareTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    // Both factories are needed: the first lets the component helper build the page by class name,
    // the second lets the page find its inner view.
    hv::HVScreenRegistry::shared().registerBody(
        "HVSquareComponentView", [](const ui::Rect& frame) { return new hv::HVSquareComponentView(frame); });
    hv::HVScreenRegistry::shared().registerView<hv::TSLSquareViewInterface>(
        "TSLSquareView", [](const ui::Rect& frame) { return new RecordingSquareView(frame); });
    hv::HVAppGlobals::shared().setGlobalConfigModel(hv::HVConfigService().getConfigModel());
  }

  // The discover tab's component, as the site configures it.
  std::unique_ptr<hv::HVSquareComponentView> open() {
    const auto& config = hv::HVAppGlobals::shared().globalConfigModel();
    auto element = std::make_shared<hv::HVComponentViewBaseModel>();
    element->model = config->getModuleModelWithId(6)->componentList.front();
    // The helper returns a plain body pointer, which the unique_ptr takes over. If the body is of
    // another class the cast gives null, the expectation fails and null is returned, which is why
    // the tests assert on the page before using it.
    auto* body = hv::HVComponentViewHelper::getComponentViewWith(element.get(), {0, 64, 320, 454});
    auto page = std::unique_ptr<hv::HVSquareComponentView>(dynamic_cast<hv::HVSquareComponentView*>(body));
    EXPECT_TRUE(page);
    // The lists are filled once the element is set, so this call has to come before the recorded
    // view is inspected.
    if (page) page->setComponetElement(element);
    return page;
  }
  // The cast is not checked, so this may be used only on a page whose inner view came from the
  // factory registered in SetUp.
  static RecordingSquareView& kit(hv::HVSquareComponentView& page) {
    return *dynamic_cast<RecordingSquareView*>(page.squareView());
  }
  // The member's record is stored under its uid, and currentUid names the key of the active one.
  // Both have to be "7" for the record to be found. No login notification is posted here, so a
  // test that needs one posts it itself.
  void setSession(boost::json::object record) {
    record["uid"] = "7";
    hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", record}});
  }
};

TEST_F(SquareTest, TheSitesDiscoverGroupsBecomeTheKitsThreeLists) {
  auto page = open();
  ASSERT_TRUE(page);
  auto& square = kit(*page);
  EXPECT_EQ(square.delegate, page.get());
  EXPECT_EQ(square.loads, 1);
  EXPECT_EQ(page->element(), nullptr) << "the element is kept only as the current one";
  EXPECT_NE(page->currentElement(), nullptr);
  EXPECT_EQ(titles(square.slides), (std::vector<std::string>{"8 霍尔凡社区新版上线", "8 春季摄影大赛开始报名"}));
  EXPECT_NE(square.slides[0].icon.find("/forum-site/pic/61.png"), std::string::npos);
  // The entry of a type the square does not offer is left out; a recommending user list is type 6.
  EXPECT_EQ(titles(square.fixed),
            (std::vector<std::string>{"1 我的主页", "4 附近的人", "5 附近的帖子", "6 推荐用户", "2 设置"}));
  EXPECT_EQ(square.fixed[0].icon, "") << "nobody logged in: no avatar";
  EXPECT_EQ(titles(square.modules),
            (std::vector<std::string>{"8 精选", "8 服务指南", "8 频道", "8 图集", "8 资讯", "8 直播"}));
  const auto* module = std::any_cast<std::shared_ptr<hv::HVComponentModel>>(&square.modules[0].object);
  // any_cast on a pointer gives null when the stored type differs, so both the cast and the
  // shared_ptr inside it are checked before use.
  ASSERT_TRUE(module && *module);
  EXPECT_EQ((*module)->type, "moduleRef");
  EXPECT_FALSE(square.fixed[2].object.has_value());
}

TEST_F(SquareTest, ALoginRebuildsTheMembersRowAndAnActivityAddsTheInvitation) {
  auto page = open();
  ASSERT_TRUE(page);
  // The session is stored before the notification goes out, since the rebuild it triggers reads
  // the member's name, avatar and plugin settings from there.
  setSession({{"token", "t0k"},
              {"userName", "小林"},
              {"avator", "http://127.0.0.1/a.png"},
              {"userSetting", {{"plugin", {{"isInviteActivity", "1"}, {"activityId", "12"}}}}}});
  hv::HVNotificationCenter::postHVUserLoginNotification();
  settle();
  auto& square = kit(*page);
  // One load came from opening the page and the second from the login.
  EXPECT_EQ(square.loads, 2);
  // The five configured rows stay, and the invitation is appended as the sixth.
  ASSERT_EQ(square.fixed.size(), 6u);
  EXPECT_EQ(square.fixed[0].title, "小林");
  EXPECT_EQ(square.fixed[0].icon, "http://127.0.0.1/a.png");
  const auto& invite = square.fixed.back();
  EXPECT_EQ(invite.type, 8);
  EXPECT_EQ(invite.icon, "fr_forum_squre_icon10");
  EXPECT_EQ(invite.title, hv::HVLocalizedString("ad_square_item_text_activity"));
  // Passes back exactly what the row carried, as the inner view would on a click. The activity id
  // 12 from the session arrives as the topic id of the opened screen.
  page->onclickItemWithType(invite.type, invite.object, invite.title);
  EXPECT_EQ(topTarget(), "HVInviteActvityComponentView");
  EXPECT_EQ(topPublic()->publicModel()->model->extParams->topicId, "12");

  page->viewDidAppear(true);
  EXPECT_EQ(square.appearances, 1);
}

TEST_F(SquareTest, EachClickTypeOpensItsScreen) {
  auto page = open();
  ASSERT_TRUE(page);
  auto users = std::make_shared<hv::HVComponentModel>();
  users->type = "userlist";
  auto picks = std::make_shared<hv::HVComponentModel>();
  picks->type = "moduleRef";
  picks->extParams = std::make_shared<hv::HVExtParamsModel>();
  picks->extParams->moduleId = "7";
  struct Case {
    int type;
    std::any object;
    std::string target;  // empty: nothing opens
    bool loggedIn = true;
  };
  // The object matters as well as the type: type 8 opens a screen for a component but nothing for
  // a string, while type 7 expects its address as a string. Types 0 and 9 lie outside the handled
  // range and open nothing even with a valid component.
  const std::vector<Case> cases = {
      {1, {}, "HVLoginComponentView", false},  // the login page and nothing else
      {1, {}, "HVUserCentViewController"},
      {2, {}, "HVSystemSettingComponentView"},
      {3, {}, "HVAboutComponentView"},  // no about address from the site
      {4, users, "HVUserListComponentView"},
      {6, users, "HVUserListComponentView"},
      {5, {}, "HVPeripheryTopicListComponentView"},
      {7, std::string("http://127.0.0.1/m"), "HVWebViewController"},
      {8, picks, "HVCustomViewController"},
      {8, std::string("12"), ""},  // the site's native category is no component
      {0, users, ""},
      {9, users, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    while (depth() > 1) nav().popViewControllerAnimated(false);
    // The first case leaves the login page's flag set. It is cleared along with the popped page so
    // that the next case starts as if no login page were showing.
    hv::HVUserData::sharedInstance().setIsLoginNow(false);
    setToken(c.loggedIn ? std::optional<std::string>("t0k") : std::nullopt);
    page->onclickItemWithType(c.type, c.object, "t");
    settle();
    // The root screen counts as one, so a depth of 2 means exactly one screen was pushed.
    EXPECT_EQ(depth(), c.target.empty() ? 1u : 2u);
    if (!c.target.empty()) {
      EXPECT_EQ(topTarget(), c.target);
    }
  }
}

TEST_F(SquareTest, TheAboutRowOpensTheSitesAboutAddressWhenItGivesOne) {
  auto page = open();
  ASSERT_TRUE(page);
  // The session changes after the page was built and without a login notification, so the address
  // has to be looked up at the click and not when the rows are made.
  setSession({{"userSetting", {{"plugin", {{"aboutUrl", "http://127.0.0.1/about"}}}}}});
  page->onclickItemWithType(3, {}, "关于");
  settle();
  const auto* web = topArgs<hv::route::WebView>();
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->url, "http://127.0.0.1/about");
}

TEST_F(SquareTest, WithoutTheKitsViewAPlaceholderNamesIt) {
  // The reset drops both factories from SetUp, and registerFakes does not bring back the inner
  // view. The page is therefore constructed directly instead of through the helper.
  hv::HVScreenRegistry::shared().resetForTesting();
  registerFakes();
  hv::HVSquareComponentView page({0, 0, 320, 400});
  page.setComponetElement(std::make_shared<hv::HVComponentViewBaseModel>());
  EXPECT_NE(ui::testing::findViewWithText(&page, "TSLSquareView"), nullptr);
  EXPECT_FALSE(hv::HVScreenRegistry::shared().missingLog().empty());
}

}  // namespace
}  // namespace hvtest
