// Both centres against the site's members: what they show, follows, the blacklist, friends, switch and logout.
#include <gtest/gtest.h>

#include "account/AccountScreenTest.h"
#include "account/user/HVFocusTool.h"
#include "account/user/HVUserCentCellComponentView.h"
#include "account/user/HVUserCentViewController.h"
#include "account/user/HVUserProfileComponentView.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/testing/Testing.h"
#include "widgets/HVSelectChoiceListView.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

// Drives the other centre, the one opened without a style, together with the profile screen, and
// compares what they show with the site's tables. SetUp() logs in member 2 and collects the login
// notifications, so a test can check both the state and what was announced. Menu actions go
// through chooseInMenu() after doManage() or doBlackOrReport() has opened the list. Failures, late
// replies and odd bodies are injected at the site, and the screens must keep what they already
// show.
class HVUserCentTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    logInDemoMember(site(), 2);
    recordRoute<hv::route::ChatRoom>("HVMsgChatRoomViewController");
    // The observer is added after the login above, so loginPosts_ holds only what the test itself
    // causes.
    hv::HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
        this, [this](const hv::HVNotification& n) { loginPosts_.push_back(n.object.value_or("")); });
  }
  hv::HVUserCentCellComponentView* openCentre(const std::string& uid) {
    hv::HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(uid);
    settle();
    settle();
    auto* controller = dynamic_cast<hv::HVUserCentViewController*>(nav_->topViewController());
    // Gives null when another kind of screen is on top, and also when the controller chose the
    // full page instead.
    return controller ? controller->userCentCellComponentView() : nullptr;
  }
  static std::vector<int> rowCodes(ui::View* centre) {
    std::vector<int> codes;
    // The codes stay in the order in which the buttons are found, because one test compares the
    // sequence and not just the set.
    for (auto* b : ui::testing::findViews<ui::Button>(centre))
      if (b->tag() >= 101 && b->tag() <= 112) codes.push_back(b->tag());
    return codes;
  }
  static bool shows(ui::View* root, const std::string& text) {
    auto* view = ui::testing::findViewWithText(root, text);
    // Being found is not enough: the centre keeps buttons that are hidden, such as the follow
    // button on the own page.
    return view && ui::testing::isVisible(view);
  }
  void chooseInMenu(hv::HVUserCentCellComponentView* centre, const std::string& entry) {
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_NE(centre->choiceListV(), nullptr);
    auto* button = ui::testing::findViewWithText(centre->choiceListV(), entry);
    ASSERT_NE(button, nullptr) << entry;
    ui::testing::tap(button);
    settle();
  }
  bool siteHas(const std::string& table, int uid, int target) {
    // A table name cannot be bound as a query parameter, so it is joined into the text, while both
    // ids are bound.
    return !site().db().query("SELECT 1 FROM " + table + " WHERE uid = ? AND target = ?", {uid, target}).empty();
  }

  // The text each login notification carried, in order of arrival: "login" after a switch of
  // account, "loginout" after a logout.
  std::vector<std::string> loginPosts_;
};

TEST_F(HVUserCentTest, TheOwnCentreShowsTheSitesMemberAndItsRowsWithOrWithoutMessages) {
  for (const bool messages : {false, true}) {
    SCOPED_TRACE(messages);
    auto config = std::make_shared<hv::HVConfigModel>();
    config->isShowMessagelist = messages;
    // Has to come before openCentre(), since the number of rows depends on it.
    hv::HVAppGlobals::shared().setGlobalConfigModel(config);
    auto* centre = openCentre("2");
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->ismyself());
    EXPECT_TRUE(shows(centre, "小明"));
    const auto account = site().db().query("SELECT score, gold, title FROM accounts WHERE uid = 2").front();
    EXPECT_TRUE(shows(centre, "积分：" + std::to_string(account.at("score").as_int64())));
    EXPECT_TRUE(shows(centre, "金币：" + std::to_string(account.at("gold").as_int64())));
    EXPECT_TRUE(shows(centre, std::string(account.at("title").as_string())));
    EXPECT_EQ(rowCodes(centre).size(), messages ? 11u : 10u);
    // The manage button is looked for in the controller's view and not in the centre, because here
    // the bar belongs to the container.
    EXPECT_NE(ui::testing::findViewWithText(nav_->topViewController()->view(), "管理"), nullptr);
    EXPECT_FALSE(ui::testing::isVisible(ui::testing::findViewWithText(centre, " 加关注")));
    nav_->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(HVUserCentTest, FollowAndBlacklistFlipOnlyOnceTheSiteStoresThem) {
  auto* centre = openCentre("3");
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(centre->ismyself());
  EXPECT_TRUE(shows(centre, "小红"));
  EXPECT_EQ(rowCodes(centre), (std::vector<int>{109, 104, 102, 103, 105, 106}));
  ASSERT_TRUE(shows(centre, " 加关注"));

  // Only one request is dropped, so the first tap fails and the same tap repeated below succeeds.
  site().inject("URL_SUFFIX_ADD_FOCUS", {.dropConnection = true, .times = 1});
  ui::testing::tap(ui::testing::findViewWithText(centre, " 加关注"));
  settle();
  EXPECT_TRUE(shows(centre, " 加关注")) << "no reply changes nothing";
  EXPECT_FALSE(siteHas("follows", 2, 3));

  ui::testing::tap(ui::testing::findViewWithText(centre, " 加关注"));
  settle();
  // The site's row and both titles are checked together, so neither a title that changed alone nor
  // two titles showing at once would pass.
  EXPECT_TRUE(siteHas("follows", 2, 3));
  EXPECT_TRUE(shows(centre, " 取消关注"));
  EXPECT_FALSE(shows(centre, " 加关注"));

  centre->doBlackOrReport();
  chooseInMenu(centre, "加入黑名单");
  EXPECT_TRUE(siteHas("blacklist", 2, 3));
  // The list opens again after the choice and now offers the opposite entry, which shows that the
  // centre took over the new state. The next call finds it open and closes it.
  centre->doBlackOrReport();
  EXPECT_NE(ui::testing::findViewWithText(centre->choiceListV(), "移出黑名单"), nullptr);
  centre->doBlackOrReport();
  EXPECT_TRUE(centre->choiceListV()->isHidden()) << "a second tap closes the menu";
}

TEST_F(HVUserCentTest, AFailedLoadKeepsWhatIsShownAndToasts) {
  auto* centre = openCentre("3");
  ASSERT_NE(centre, nullptr);
  // A well-formed reply with rs 0 is a refusal: its errInfo becomes the toast's text, and what was
  // loaded before stays on screen.
  site().inject("URL_SUFFIX_GET_FREND_USER_INFO", {.body = R"({"rs":0,"head":{"errInfo":"服务器忙","alert":1}})"});
  centre->reloadData();
  settle();
  EXPECT_TRUE(shows(centre, "小红"));
  EXPECT_TRUE(shows(centre, " 加关注"));
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(), (std::pair<std::string, double>{"服务器忙", 1}));
  // These bodies have the wrong types: an object where a name belongs, a number for a list, an
  // array as the whole reply, a null user name and a word for the gender. What they leave on
  // screen is not checked; the point is that reading them does not bring the client down.
  for (const char* hostile : {R"({"rs":1,"body":[],"name":{"x":1},"creditShowList":7,"isFollow":"1"})", "[1,2]",
                              R"({"rs":1,"name":"x","repeatList":[{"userName":null}],"gender":"男"})"}) {
    site().inject("URL_SUFFIX_GET_FREND_USER_INFO", {.body = hostile});
    centre->reloadData();
    settle();
  }
  EXPECT_NE(nav_->topViewController(), nullptr);
}

TEST_F(HVUserCentTest, FriendButtonsOpenTheSitesFriendPageWithTheSessionEscaped) {
  auto* centre = openCentre("3");
  ASSERT_NE(centre, nullptr);
  ui::testing::tap(ui::testing::findViewWithText(centre, " 加好友"));
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  const auto url = topRoute<hv::route::WebView>()->url;
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // address begins with the site's own.
  EXPECT_EQ(url.rfind(site().baseUrl(), 0), 0u) << url;
  EXPECT_NE(url.find("&uid=3&act=add&accessToken="), std::string::npos) << url;
  EXPECT_NE(url.find(hv::HVUserData::sharedInstance().currentUserValue("token").value_or("?")), std::string::npos);
  // The number selects the action: 6 gives ignore and 5 gives add.
  EXPECT_NE(hv::HVFocusTool::friendPageAddress("3", 6).find("&act=ignore&"), std::string::npos);
  // The & and = inside the uid become %26 and %3D, so they stay part of its value. Unescaped, they
  // would add a second act parameter ahead of the real one.
  EXPECT_NE(hv::HVFocusTool::friendPageAddress("3&act=ignore", 5).find("uid=3%26act%3Dignore&act=add"),
            std::string::npos);
}

TEST_F(HVUserCentTest, LogoutClearsTheStoreAndPostsLoginoutEvenWhenTheSiteFails) {
  auto* centre = openCentre("2");
  ASSERT_NE(centre, nullptr);
  // The logout request gets no reply in this test, so the cleared store and the notification
  // cannot depend on one.
  site().inject("URL_SUFFIX_LOGIN", {.dropConnection = true});
  centre->doManage();
  chooseInMenu(centre, "退出登录");
  ASSERT_TRUE(alerts_->answer("取消"));
  settle();
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "2") << "the second button changes nothing";

  centre->doManage();
  chooseInMenu(centre, "退出登录");
  ASSERT_TRUE(alerts_->answer("确定"));
  settle();
  // "-1" is the uid that stands for nobody being logged in.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"loginout"});
  const auto sent = site().requestsTo("URL_SUFFIX_LOGIN");
  // A single request over both rounds, so the declined one sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().fields.find("type")->second, "logout");
  // The store has been cleared by now, so the token must have been taken from it before that.
  EXPECT_FALSE(sent.front().fields.find("accessToken")->second.empty()) << "the request carries the ended session";
}

TEST_F(HVUserCentTest, TheManageMenuSwitchesToAnAccountOfTheSamePhone) {
  // Both accounts get the same number before the centre opens, which is what makes the second one
  // appear in the manage menu.
  site().db().run("UPDATE accounts SET mobile = '13800000002' WHERE uid IN (2, 4)");
  const auto other = site().db().query("SELECT username FROM accounts WHERE uid = 4").front().at("username");
  auto* centre = openCentre("2");
  ASSERT_NE(centre, nullptr);
  centre->doManage();
  chooseInMenu(centre, std::string(other.as_string()));
  // Choosing the account is enough; the test gives no password. The same centre then shows the new
  // member without being opened again.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "4");
  EXPECT_TRUE(shows(centre, std::string(other.as_string())));
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"login"});
}

TEST_F(HVUserCentTest, TheProfileShowsTheSitesFieldsAndOffersEditOnlyForTheOwn) {
  auto* centre = openCentre("2");
  ASSERT_NE(centre, nullptr);
  // Calls the row's handler directly with its code, so this test does not depend on where the row
  // lies.
  centre->HomePageBottomItemsCall(hv::HVUserCentCellComponentView::Profile);
  settle();
  auto* profile = top<hv::HVUserProfileComponentView>();
  ASSERT_NE(profile, nullptr);
  settle();
  const auto signature = site().db().query("SELECT signature FROM accounts WHERE uid = 2").front();
  EXPECT_TRUE(shows(profile, "签名"));
  EXPECT_TRUE(shows(profile, std::string(signature.at("signature").as_string())));
  EXPECT_TRUE(shows(profile, "积分"));
  ASSERT_NE(profile->getTopBarButtonModel(), nullptr);
  // The own profile has one button on the right of the bar, for editing.
  EXPECT_EQ(profile->getTopBarButtonModel()->rightTopbarList.size(), 1u);
  const auto edit = hv::HVUserProfileComponentView::editPageAddress();
  EXPECT_EQ(edit.rfind(site().baseUrl(), 0), 0u);
  EXPECT_NE(edit.find("&accessToken="), std::string::npos);
}

TEST_F(HVUserCentTest, AFailedReloadOfTheOwnProfileKeepsItsRowsAndToasts) {
  auto* centre = openCentre("2");
  ASSERT_NE(centre, nullptr);
  centre->HomePageBottomItemsCall(hv::HVUserCentCellComponentView::Profile);
  settle();
  auto* profile = top<hv::HVUserProfileComponentView>();
  ASSERT_NE(profile, nullptr);
  settle();
  ASSERT_TRUE(shows(profile, "签名"));
  // The first failure is a reply with its own text, the second a lost connection. nullptr means
  // that the wording is not checked, only that a toast appears.
  const std::pair<forumsite::Injection, const char*> failures[] = {
      {{.body = R"({"rs":0,"head":{"errInfo":"服务器忙","alert":1}})"}, "服务器忙"},
      {{.dropConnection = true}, nullptr}};
  for (const auto& [injection, text] : failures) {
    site().inject("URL_SUFFIX_GET_FREND_USER_INFO", injection);
    // Toasts pile up over the two rounds, so each round compares with its own starting count.
    const auto toasts = alerts_->toasts().size();
    // Appearing again makes the profile reload, which is how the injected failure reaches it.
    profile->viewDidAppear(false);
    settle();
    EXPECT_TRUE(shows(profile, "签名")) << "what was shown stays";
    EXPECT_TRUE(shows(profile, "积分"));
    ASSERT_EQ(alerts_->toasts().size(), toasts + 1);
    if (text) {
      EXPECT_EQ(alerts_->toasts().back().first, text);
    }
  }
}

// The own centre's reply for the member before, held while another logs in, never fills the next one's
// centre: not the name, nor the e-mail and gender its edit page would save.
TEST_F(HVUserCentTest, ASlowReplyForThePreviousMemberNeverReachesTheNext) {
  recordRoute<hv::route::UserSetting>("HVUserSettingViewController");
  // The two members get different values, so a field that came from the wrong reply can be
  // recognised at the end.
  site().db().run("UPDATE accounts SET gender = 1, email = 'ming@holvan.example' WHERE uid = 2");
  site().db().run("UPDATE accounts SET gender = 2, email = 'hong@holvan.example' WHERE uid = 3");
  auto* centre = openCentre("2");
  ASSERT_NE(centre, nullptr);
  ASSERT_TRUE(shows(centre, "小明"));
  const auto asked = site().requestsTo("URL_SUFFIX_GET_FREND_USER_INFO").size();
  // Only the next reply is held back; the requests made for the new member are answered as usual.
  site().inject("URL_SUFFIX_GET_FREND_USER_INFO", {.held = true, .times = 1});
  centre->reloadData();
  // The request must have reached the site before the member changes. Otherwise it might be sent
  // only afterwards, and the test would no longer be about a late reply.
  ASSERT_TRUE(pumpUntil([&] { return site().requestsTo("URL_SUFFIX_GET_FREND_USER_INFO").size() > asked; }));

  const boost::json::value two("2");
  hv::HVUserData::sharedInstance().clearUserSetWithUid(&two);
  logInDemoMember(site(), 3);
  // The centre is still open and learns of the new member through this notification, so it is
  // posted only once the store holds the new login.
  hv::HVNotificationCenter::postHVUserLoginNotification();
  ASSERT_TRUE(pumpUntil([&] { return shows(centre, "小红"); }));
  // Released only after the new member is on screen, so the old reply arrives last, where it could
  // overwrite something.
  site().releaseHeld();
  settle();
  EXPECT_TRUE(shows(centre, "小红"));
  EXPECT_FALSE(shows(centre, "小明")) << "the held reply was for the member before";

  // The avatar button has no text to search for, so it is found by its size of 65 by 65; the count
  // below makes sure that just one view fits.
  const auto avatarButtons = ui::testing::findViews(centre, [](ui::View* v) {
    return dynamic_cast<ui::Button*>(v) && v->w() == 65 && v->h() == 65;
  });
  ASSERT_EQ(avatarButtons.size(), 1u);
  ui::testing::tap(avatarButtons.front());
  settle();
  ASSERT_EQ(topRouteName(), "HVUserSettingViewController");
  // The e-mail and gender are not compared on the centre itself, so they are checked through what
  // it hands to the edit page.
  EXPECT_EQ(topRoute<hv::route::UserSetting>()->emailStr, "hong@holvan.example");
  EXPECT_EQ(topRoute<hv::route::UserSetting>()->sex, "2");
}

}  // namespace
}  // namespace hvtest
