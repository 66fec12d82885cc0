/*
 * Checks where the navigation helper leads: which screen each component type opens, which requests
 * are stopped by the login gate, and which title, style, ids and publish type the new screen
 * receives. Tests either tap a component through the component view helper or call a push function
 * directly, then read the target, the stack depth and the arguments of the top screen. A depth of
 * 1 is the root alone, so it means that nothing opened. SetUp stores a valid token; tests of the
 * gate take it away. Rows of a table share one stack, which is why each round first returns to the
 * root.
 */
#include <gtest/gtest.h>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/FrameworkFixture.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using Nav = hv::HVNavigationHelper;
using hv::route::Module;
using hv::route::Publish;
using hv::route::TopicContent;
using hv::route::WebView;

class RouterTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    registerFakes();
    setToken("token-1");
  }
  // type may be left unset to build a component without one. extParams is allocated here because
  // the tests write to it without checking.
  static hv::ComponentPtr component(std::optional<std::string> type, std::optional<std::string> title = {}) {
    auto c = std::make_shared<hv::HVComponentModel>();
    c->type = std::move(type);
    c->title = std::move(title);
    c->extParams = std::make_shared<hv::HVExtParamsModel>();
    return c;
  }
  void tapComponent(const hv::ComponentPtr& c) {
    hv::HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, c);
  }
  // Null when the top screen is not a public one or has no model. The pointer is borrowed from
  // that screen, so it has to be fetched again after each push or pop.
  const hv::HVComponentModel* topComponent() {
    auto* pub = topPublic();
    return pub && pub->publicModel() ? pub->publicModel()->model.get() : nullptr;
  }
  bool loginPageOnTop() { return topTarget() == "HVLoginComponentView"; }
};

struct TapRow {
  std::string type;
  std::string target;  // "" = nothing opens
};

TEST_F(RouterTest, TappedComponentsOpenTheirTargets) {
  // Several types share a target: the quick-post types open the same composer, and a module
  // reference without a module id ends at the secondary-navigation page, as does imageTextList. A
  // plain topiclist opens nothing, just like a type the router does not know.
  const std::vector<TapRow> rows = {
      {"topiclistSimple", "HVTopicListComponentView"},
      {"userinfo", "HVUserCentViewController"},
      {"topiclist", ""},
      {"newsview", "HVInfomationComponentView"},
      {"surroudingPostlist", "HVPeripheryTopicListComponentView"},
      {"newslist", "HVPortalsListComponentView"},
      {"forumlist", "HVBoardListComponentView"},
      {"setting", "HVSystemSettingComponentView"},
      {"discover", "HVSquareComponentView"},
      {"messagelist", "HVMsgUserListComponentView"},
      {"about", "HVAboutComponentView"},
      {"scan", "HVQRCodeComponentView"},
      {"invite", "HVInviteActvityComponentView"},
      {"award", "HVMyAwardComponentView"},
      {"faceToface", "HVInviteFaceToFaceCompnentView"},
      {"webapp", "HVWebViewController"},
      {"search", "HVSearchTopicListComponentView"},
      {"postlist", "HVTopicContentViewController"},
      {"moduleRef", "HVSecondaryNavViewController"},
      {"imageTextList", "HVSecondaryNavViewController"},
      {"fasttext", "NewPublishViewController"},
      {"fastaudio", "NewPublishViewController"},
      {"userlist", "HVUserListComponentView"},
      {"livelist", "ZVLiveListView"},
      {"unknownType", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    nav().popToRootViewControllerAnimated(false);
    settle();
    tapComponent(component(row.type));
    if (row.target.empty()) {
      // Where nothing should open, pending work is run first; otherwise a push that came late
      // would go unnoticed.
      settle();
      EXPECT_EQ(depth(), 1u);
    } else {
      EXPECT_EQ(topTarget(), row.target);
      EXPECT_EQ(depth(), 2u);
    }
  }
}

TEST_F(RouterTest, GatedTapsWhileLoggedOutOpenOnlyTheLoginPage) {
  for (const char* type : {"messagelist", "fasttext", "fastaudio", "fastimage", "fastcamera", "sign"}) {
    SCOPED_TRACE(type);
    nav().popToRootViewControllerAnimated(false);
    // The round before left the flag of its login page set. It is cleared here so that this tap
    // can open a login page of its own.
    hv::HVUserData::sharedInstance().setIsLoginNow(false);
    setToken(std::nullopt);
    ui::testing::AlertSink sheets;
    tapComponent(component(type));
    EXPECT_TRUE(loginPageOnTop());
    EXPECT_EQ(depth(), 2u);
    // The gate runs before any choice is offered, so fastimage shows no sheet to someone who is
    // logged out.
    EXPECT_TRUE(sheets.alerts().empty());
  }
}

TEST_F(RouterTest, TheLoginGateCountsTokensLongerThanOneCharacter) {
  // A true result means a login is needed. One character still counts as logged out, and two, as
  // in "ab" below, as logged in.
  setToken("a");
  EXPECT_TRUE(Nav::cheakNeedLogin());
  EXPECT_TRUE(loginPageOnTop());
  EXPECT_TRUE(hv::HVUserData::sharedInstance().isLoginNow());
  // A second call finds the page open and pushes nothing more.
  EXPECT_TRUE(Nav::cheakNeedLogin());
  settle();
  EXPECT_EQ(depth(), 2u);

  nav().popToRootViewControllerAnimated(false);
  setToken("ab");
  EXPECT_FALSE(Nav::cheakNeedLogin());
  settle();
  EXPECT_EQ(depth(), 1u);
}

TEST_F(RouterTest, RoutesAskedBeforeTheStackExistsRunOnceItDoes) {
  // Without a stack there is nowhere to push, so both requests below are held back until setRoot
  // supplies one.
  hv::HVAppGlobals::shared().setRoot(nullptr, nullptr);
  setToken(std::nullopt);
  EXPECT_TRUE(Nav::cheakNeedLogin());
  Nav::HVNavigationHelperPushToLoginPage();
  EXPECT_FALSE(hv::HVUserData::sharedInstance().isLoginNow());  // never set for a page not shown
  hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
  EXPECT_TRUE(loginPageOnTop());
  // Two requests were waiting, yet one login page was pushed: the second finds the first already
  // open.
  EXPECT_EQ(depth(), 2u);
  EXPECT_TRUE(hv::HVUserData::sharedInstance().isLoginNow());
}

TEST_F(RouterTest, QuickImageSheetTurnsTheComponentIntoItsChoice) {
  // The same component is used for both sheets, because the test is about what the choice does to
  // it.
  auto fast = component("fastimage");
  {
    ui::testing::AlertSink sheets;
    tapComponent(fast);
    ASSERT_EQ(sheets.alerts().size(), 1u);
    sheets.answer(2);  // cancel
    settle();
    // Cancelling leaves the type as it was, so the next tap asks again.
    EXPECT_EQ(fast->type, "fastimage");
    EXPECT_EQ(depth(), 1u);
  }
  ui::testing::AlertSink sheets;
  tapComponent(fast);
  ASSERT_EQ(sheets.alerts().size(), 1u);
  sheets.answer(0);
  // The choice is written into the tapped component itself, not into a copy, and the publish type
  // then follows from the new type.
  EXPECT_EQ(fast->type, "fastcamera");
  EXPECT_EQ(topTarget(), "NewPublishViewController");
  EXPECT_EQ(topArgs<Publish>()->publishType, 372);
}

struct UserListRow {
  int type;
  std::optional<std::string> uid;
  std::string titleKey;
  std::optional<std::string> filter, orderby;
};

TEST_F(RouterTest, UserListsTakeTheirFilterAndTitleByType) {
  // A missing uid and the member's own, "7", give the "my" title, another member's uid the "ta"
  // title. Friends keep one title whoever is asked about. Type 7 matches no known list, so it gets
  // the general title and neither filter nor order.
  const std::vector<UserListRow> rows = {
      {1, std::nullopt, "usercenter_my_fans", "followed", "dateline"},
      {1, "7", "usercenter_my_fans", "followed", "dateline"},
      {1, "8", "usercenter_ta_fans", "followed", "dateline"},
      {2, "8", "usercenter_ta_focus", "follow", "dateline"},
      {3, "8", "ad_square_item_text_recommendUser", "recommend", "dateline"},
      {4, "8", "usercenter_my_friend", "friend", "dateline"},
      {5, "8", "ad_square_item_text_surrounduser", "all", "distance"},
      {7, "8", "navigation_user_list", std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    nav().popToRootViewControllerAnimated(false);
    Nav::HVNAvigationHelperPushToUserListViewWithUid(row.uid, row.type, nullptr);
    EXPECT_EQ(topTarget(), "HVUserListComponentView");
    const auto* c = topComponent();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->title, hv::HVLocalizedString(row.titleKey));
    EXPECT_EQ(c->extParams->filter, row.filter);
    EXPECT_EQ(c->extParams->orderby, row.orderby);
    EXPECT_EQ(topPublic()->publicModel()->uid, row.uid);
  }
  nav().popToRootViewControllerAnimated(false);
  Nav::HVNAvigationHelperPushToFansListViewWithUid(std::nullopt, nullptr, nullptr);
  settle();
  // This entry point treats a missing uid as another member, unlike the general one above, which
  // takes it for the member's own list.
  EXPECT_EQ(topComponent()->title, hv::HVLocalizedString("usercenter_ta_fans"));
}

TEST_F(RouterTest, ReportTitlesAndStylesFollowTheIdType) {
  // The id type is used twice: it picks the title and is passed on as the style in decimal, so
  // type 2 arrives as "2" with the title for posts.
  for (auto [idType, key] : std::vector<std::pair<int, std::string>>{
           {0, "report_view_user"}, {1, "report_view_thread"}, {2, "report_view_post"}}) {
    nav().popToRootViewControllerAnimated(false);
    Nav::HVNavigationHelperPushToReportingUserWithId("55", idType);
    EXPECT_EQ(topTarget(), "HVReportingComponentView");
    EXPECT_EQ(topComponent()->title, hv::HVLocalizedString(key));
    EXPECT_EQ(topComponent()->style, std::to_string(idType));
    EXPECT_EQ(topPublic()->publicModel()->uid, "55");
  }
}

TEST_F(RouterTest, ArticleCommentsOfATopicOpenNothing) {
  Nav::HVNavigationHelperPushToInfoReplyListViewWithInfoId("9", "topic", nullptr, nullptr);
  // Settling first makes sure that a delayed push would have shown up in the depth.
  settle();
  EXPECT_EQ(depth(), 1u);
  Nav::HVNavigationHelperPushToInfoReplyListViewWithInfoId("9", "news", nullptr, nullptr);
  EXPECT_EQ(topTarget(), "HVInfoReplyListComponentView");
}

TEST_F(RouterTest, BoardTopicListsInheritTheOldComponentsStyles) {
  hv::HVBoardListTableItem board;
  board.boardTitle = "灌水";
  board.boardId = "3";
  board.hasSubBoard = true;
  auto old = component("forumlist");
  // Empty and unset are handled differently: the empty list style becomes "flat", while the detail
  // style, which is not set here, stays unset.
  old->extParams->subListStyle = "";
  Nav::HVNavigationHelperPushToTopicListComplexWith(board, old, nullptr);
  EXPECT_EQ(topTarget(), "HVTopicListComplexComponentView");
  const auto* c = topComponent();
  EXPECT_EQ(c->style, "flat");
  EXPECT_EQ(c->extParams->subDetailViewStyle, std::nullopt);
  EXPECT_EQ(c->extParams->forumId, "3");
  // No length is given by the board or set on the old component here, so 40 is the value used by
  // default.
  EXPECT_EQ(c->extParams->listTitleLength, 40);
  EXPECT_TRUE(topPublic()->publicModel()->huaSubBoard);
}

TEST_F(RouterTest, TopicPagesGateOnlyReplies) {
  setToken(std::nullopt);
  // The fourth argument marks a reply. Reading a topic works without a login and uses the style
  // "flat" when no component is given.
  Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId("1", "2", "b", false, nullptr, nullptr);
  EXPECT_EQ(topTarget(), "HVTopicContentViewController");
  EXPECT_EQ(topArgs<TopicContent>()->style, "flat");
  nav().popToRootViewControllerAnimated(false);
  Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId("1", "2", "b", true, nullptr, nullptr);
  EXPECT_TRUE(loginPageOnTop());

  // A component with a topic id argument: its ids and title are ignored, its style taken.
  setToken("token-1");
  nav().popToRootViewControllerAnimated(false);
  auto c = component("postlist", "标题");
  c->style = "card";
  c->extParams->topicId = "99";
  Nav::HVNavigationHelperPushToTopicContentViewControllerWithBoardId("1", "2", "b", false, c, nullptr);
  EXPECT_EQ(topTarget(), "HVTopicContentViewController");
  EXPECT_EQ(topArgs<TopicContent>()->topicId, "2");
  EXPECT_EQ(topArgs<TopicContent>()->style, "card");
}

TEST_F(RouterTest, QuickPublishPicksTypeTitleAndBoards) {
  auto audio = component("fastaudio");
  // A publish type of 0 means that the component's own type decides.
  Nav::HVNavigationHelperPushToFastPublishWith(audio, 0);
  EXPECT_EQ(topArgs<Publish>()->publishType, 377);

  nav().popToRootViewControllerAnimated(false);
  auto other = component("whatever");
  // With a single board configured, the board supplies both the composer's title and its board id.
  other->extParams->fastpostForumIds = {{"5", "摄影"}};
  Nav::HVNavigationHelperPushToFastPublishWith(other, 371);  // a publish type ignores the component
  settle();
  EXPECT_EQ(topArgs<Publish>()->publishType, 371);
  EXPECT_FALSE(topArgs<Publish>()->boardList.has_value());
  EXPECT_TRUE(topArgs<Publish>()->isShowTopicTitle);

  nav().popToRootViewControllerAnimated(false);
  Nav::HVNavigationHelperPushToFastPublishWith(other, 0);
  settle();
  // A component type that is not one of the quick-post types falls back to 370.
  EXPECT_EQ(topArgs<Publish>()->publishType, 370);
  EXPECT_EQ(topArgs<Publish>()->topTitle, "摄影");
  EXPECT_EQ(topArgs<Publish>()->boardId, "5");

  // With a draft prompt: nothing until the answer; 0 composes, titled by the generic text.
  nav().popToRootViewControllerAnimated(false);
  std::function<void(int)> answer;
  // Returning true tells the helper that the check has taken over; composing then waits until the
  // continuation is called with an answer.
  Nav::setDraftCheck([&](std::function<void(int)> continuation) {
    answer = std::move(continuation);
    return true;
  });
  Nav::HVNavigationHelperPushToFastPublishWith(other, 0);
  settle();
  EXPECT_EQ(depth(), 1u);
  // Any push has to come from the continuation: 1 leaves the stack alone, and the 0 sent
  // afterwards opens the composer.
  answer(1);
  settle();
  EXPECT_EQ(depth(), 1u);
  answer(0);
  settle();
  EXPECT_EQ(topArgs<Publish>()->topTitle, hv::HVLocalizedString("sendTopic_send"));
}

TEST_F(RouterTest, RepliesSkipTheGateAndTheDraftCheck) {
  setToken(std::nullopt);
  bool asked = false;
  // Assigns and returns true in one step. Had the check been consulted, asked would be set and the
  // composer held back.
  Nav::setDraftCheck([&](std::function<void(int)>) { return asked = true; });
  Nav::HVNavigationHelperPushToPublishWithBoardId("1", "2", "3", true);
  settle();
  EXPECT_FALSE(asked);
  // The reply opens although the token was removed, so here the gate is left to the caller, as the
  // topic page route does for its replies.
  EXPECT_EQ(topArgs<Publish>()->publishType, 374);
  EXPECT_TRUE(topArgs<Publish>()->useQuote);
}

TEST_F(RouterTest, ModulesOpenTheirContainers) {
  auto config = std::make_shared<hv::HVConfigModel>();
  // Without a first type the module stays empty, which matters for modules that are judged by
  // their first component.
  auto addModule = [&](int id, std::optional<std::string> type, std::optional<std::string> firstType) {
    auto module = std::make_shared<hv::HVModuleModel>();
    module->moduleId = id;
    module->type = type;
    if (firstType) module->componentList.push_back(component(firstType));
    config->moduleList.push_back(module);
  };
  addModule(1, "full", "userinfo");
  addModule(2, "custom", std::nullopt);
  addModule(3, "news", std::nullopt);
  addModule(4, "full", std::nullopt);
  addModule(5, "subnav", std::nullopt);
  // References are resolved by id against this configuration, so it has to be in place before the
  // first push.
  hv::HVAppGlobals::shared().setGlobalConfigModel(config);
  auto ref = [&](const char* id) {
    auto c = component("moduleRef");
    c->extParams->moduleId = id;
    return c;
  };
  // The module's type picks the container. Any type without a container of its own, such as
  // "subnav", gets the secondary-navigation page, and so does id 77, which is not in the
  // configuration.
  const std::vector<std::pair<const char*, std::string>> rows = {{"2", "HVCustomViewController"},
                                                                 {"3", "HVImageTextListViewController"},
                                                                 {"4", "HVFullPageViewController"},
                                                                 {"5", "HVSecondaryNavViewController"},
                                                                 {"77", "HVSecondaryNavViewController"}};
  for (const auto& [id, target] : rows) {
    SCOPED_TRACE(id);
    nav().popToRootViewControllerAnimated(false);
    Nav::HVNavigationHelperPushToModule(ref(id));
    EXPECT_EQ(topTarget(), target);
    EXPECT_TRUE(topArgs<Module>()->needBackBtn);
  }
  nav().popToRootViewControllerAnimated(false);
  setToken(std::nullopt);
  // Module 1 has the same type as module 4, but its first component is the user page, which needs
  // a member. The gate therefore answers before a container is chosen.
  Nav::HVNavigationHelperPushToModule(ref("1"));
  EXPECT_TRUE(loginPageOnTop());
}

TEST_F(RouterTest, WebAndLiveRoutes) {
  auto app = component("webapp", "应用");
  app->extParams->redirect = "http://example.test/app";
  Nav::HVNavigationHelperPushToWebAppAndNewModel(app, "http://ignored.test");
  // The redirect stored in the component wins over the address passed as an argument.
  EXPECT_EQ(topArgs<WebView>()->url, "http://example.test/app");

  nav().popToRootViewControllerAnimated(false);
  hv::openUrlWithUrl("example.test/a?b=1&c=2");
  settle();
  EXPECT_EQ(topArgs<WebView>()->url, "http://example.test/a?b=1&c=2");

  nav().popToRootViewControllerAnimated(false);
  // The component's type plays no part here: a topiclist, which opens nothing when tapped, still
  // leads to the live list.
  Nav::HVNavigationHelperPushToZorvikLiveListAndModel(component("topiclist"));
  EXPECT_EQ(topTarget(), "ZVLiveListView");
}

TEST_F(RouterTest, WriteProfileCompletedTakesTwoScreensOff) {
  Nav::HVNavigationHelperPushToAbout(nullptr);
  Nav::HVNavigationHelperPushToMyAward("1");
  settle();
  // The root plus the two pushed screens. Completing the profile removes both at once and leaves
  // the root.
  EXPECT_EQ(depth(), 3u);
  Nav::HVNavigationHelperWriteProfileCompleted();
  settle();
  EXPECT_EQ(depth(), 1u);
}

TEST_F(RouterTest, AnUnregisteredControllerShowsAPlaceholder) {
  // Drops the registered screens and does not register them again, so the router finds no class
  // for the route.
  hv::HVScreenRegistry::shared().resetForTesting();
  Nav::HVNavigationHelperPushToZorvikLiveWithVideoId("42");
  settle();
  auto* placeholder = dynamic_cast<hv::HVPlaceholderViewController*>(top());
  ASSERT_NE(placeholder, nullptr);
  // The placeholder shows the missing class name together with the arguments it was given, here
  // the video id 42, and the registry logs the miss.
  EXPECT_EQ(placeholder->className(), "ZVPlayViewController");
  EXPECT_TRUE(ui::testing::isVisible(ui::testing::findViewWithText(placeholder->view(), "ZVPlayViewController")));
  EXPECT_NE(ui::testing::findViewWithText(placeholder->view(), "42"), nullptr);
  ASSERT_FALSE(hv::HVScreenRegistry::shared().missingLog().empty());
}

}  // namespace
}  // namespace hvtest
