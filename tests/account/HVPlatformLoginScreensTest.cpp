// Social logins against the site: the WeChat app's code, the exchange, the lookup, then binding an account or
// making one for the identity; refusals and forged answers send nothing.
#include <gtest/gtest.h>

#include "account/AccountScreenTest.h"
#include "account/login/HVLoginComponentView.h"
#include "account/platform/HVPlatformBindComponentView.h"
#include "account/platform/HVPlatformRegistComponentView.h"
#include "api/HVIncomingURL.h"
#include "api/HVPlatformLoginHelp.h"
#include "api/HVSocialLibraries.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Keyboard.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "support/DemoMembers.h"
#include "support/StretchedPicture.h"
#include "widgets/HVSexBtnView.h"

namespace hvtest {
namespace {

using App = hv::HVSocialLibraries::App;

// Each test starts with WeChat registered and installed, so a tap on login button 30 runs the
// whole chain: an auth request, the app's answer through the URL opener, the code exchange, the
// identity lookup, then the binding page or a finished login. The app double, the login helper and
// the user data are shared singletons, and the tests read their recorded requests and state
// directly.
class HVPlatformLoginScreensTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    auto& apps = hv::HVSocialLibraries::shared();
    apps.registerApp(App::WeChat, "wx5e1d");
    apps.setInstalled(App::WeChat, true);
    // The app's URL entry, as the app delegate routes a WeChat answer.
    apps.setAnswerOpener([](const std::string& url) {
      // True means only that the URL parsed and was read as a WeChat answer. Whether it belongs to
      // the pending request is for the helper to decide, and its verdict does not come back here.
      const auto parts = hv::HVURLParts::parse(url);
      const auto answer = parts ? hv::HVSocialLibraries::shared().handleOpenURL(App::WeChat, *parts) : std::nullopt;
      if (!answer) return false;
      hv::HVPlatformLoginHelp::sharedInstance().onWeChatAuthResponse(*answer);
      return true;
    });
    loadSettings();
  }
  void TearDown() override {
    // Both singletons outlive the test. Without these resets, the checks for exactly one auth
    // request would also count the requests of earlier tests.
    hv::HVPlatformLoginHelp::sharedInstance().resetForTesting();
    hv::HVSocialLibraries::shared().resetForTesting();
    AccountScreenTest::TearDown();
  }
  // Settles before looking, so the pushed page is the one on top. Callers check the result for
  // null before using it.
  hv::HVLoginComponentView* openLogin() {
    hv::HVNavigationHelper::HVNavigationHelperPushToLoginPage();
    settle();
    return top<hv::HVLoginComponentView>();
  }
  static std::string current(const char* key) {
    return hv::HVUserData::sharedInstance().currentUserValue(key).value_or("<none>");
  }
  // With no alert yet this gives an empty string, so a comparison fails plainly instead of calling
  // back() on an empty list.
  std::string lastAlert() const { return alerts_->alerts().empty() ? "" : alerts_->alerts().back().message; }
  std::string lastToast() const { return alerts_->toasts().empty() ? "" : alerts_->toasts().back().first; }
};

// The QQ and WeChat buttons are wider than their picture: it stretches from its middle, so its rounded ends are
// drawn at their own pixels, not blurred by scaling the whole picture.
TEST_F(HVPlatformLoginScreensTest, TheSocialLoginButtonsKeepTheirPicturesEnds) {
  auto* login = openLogin();
  ASSERT_NE(login, nullptr);
  const ui::Image picture = ui::Image::named("fr_forum_ico64_n.png");
  for (const int tag : {20, 30}) {
    auto* button = login->viewWithTag(tag);
    ASSERT_NE(button, nullptr) << tag;
    // The button has to be much wider than the picture for this test to mean anything: at nearly
    // equal widths, a picture scaled as a whole would have almost the same ends as one stretched
    // from its middle.
    ASSERT_GT(button->width(), 2 * picture.size().width) << tag;
    EXPECT_LE(cornerDifference(*button, picture), 8) << tag;
  }
}

TEST_F(HVPlatformLoginScreensTest, ANewIdentityBindsAnAccountAndBothPagesClose) {
  auto* login = openLogin();
  ASSERT_NE(login, nullptr);
  // 30 is both the button's tag and the platform number the binding page later carries. The app's
  // answer, the exchange and the lookup all have to finish before that page appears, hence the two
  // settles.
  login->doExotericTerraceButtonClickUp(30);
  settle();
  settle();
  const auto& requests = hv::HVSocialLibraries::shared().authRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].scope, "snsapi_userinfo");
  // The state ties an answer to its request; the forged-answer test below relies on a different
  // one being turned down.
  EXPECT_EQ(requests[0].state.size(), 32u);
  ASSERT_EQ(site().requestsTo("/sns/oauth2/access_token").size(), 1u);
  auto* bind = top<hv::HVPlatformBindComponentView>();
  ASSERT_NE(bind, nullptr);
  const auto lookup = site().requestsTo("URL_SUFFIX_PLATFORM_INFO");
  ASSERT_EQ(lookup.size(), 1u);
  // The page must hold the same openID that went out with the lookup, since that is the identity
  // the account will be bound to.
  EXPECT_EQ(bind->identity().openID, lookup[0].fields.find("openId")->second);
  EXPECT_EQ(bind->identity().platformNum, "30");
  EXPECT_EQ(login->platformEvents().cover()->superview(), nullptr) << "the waiting cover is gone";

  type(0, kXiaoHong);
  type(1, "wrong");
  tapButton("绑定");
  settle();
  EXPECT_EQ(lastAlert(), "用户名或密码错误") << "the site's own text";
  // "-1" is the uid while nobody is logged in, so the refused binding has left no session behind.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
  // The same page object must still be on top: only the password is typed again below, and the
  // name has to be there from the first attempt.
  EXPECT_EQ(top<hv::HVPlatformBindComponentView>(), bind);
  closeAlerts();

  type(1, kDemoPassword);
  tapButton("绑定");
  settle();
  EXPECT_EQ(current("uid"), "3");
  EXPECT_EQ(current("userName"), kXiaoHong);
  EXPECT_EQ(nav_->viewControllers().size(), 1u) << "binding page and login page closed";
  // back() takes the latest save request. A binding sends email and gender as empty strings rather
  // than leaving them out.
  const auto sent = site().requestsTo("URL_SUFFIX_PLATFORM_SAVE").back().fields;
  EXPECT_EQ(sent.find("act")->second, "bind");
  EXPECT_EQ(sent.find("email")->second, "");
  EXPECT_EQ(sent.find("gender")->second, "");

  // The same person again: the identity is bound now, so the login ends at once.
  hv::HVUserData::sharedInstance().clearUserSetWithUid(nullptr);
  ASSERT_NE(openLogin(), nullptr);
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  settle();
  settle();
  EXPECT_EQ(current("uid"), "3");
  EXPECT_EQ(current("passWord"), "") << "a platform login keeps no password";
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(HVPlatformLoginScreensTest, ANewAccountForTheIdentityClosesThreePages) {
  ASSERT_NE(openLogin(), nullptr);
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  settle();
  settle();
  auto* bind = top<hv::HVPlatformBindComponentView>();
  ASSERT_NE(bind, nullptr);
  bind->doRegister();
  settle();
  auto* page = top<hv::HVPlatformRegistComponentView>();
  ASSERT_NE(page, nullptr);
  // The binding page stays in the stack under the new form, so its pointer is still good and the
  // two identities can be compared.
  EXPECT_EQ(page->identity().openID, bind->identity().openID);
  // Root, login, binding and registration make four. The successful registration at the end must
  // bring this down to one, closing three pages.
  ASSERT_EQ(nav_->viewControllers().size(), 4u);

  // A single character is one unit, below the minimum of two, so the form must stop at its own
  // check and send no save request.
  type(0, "微");
  type(1, "wx-pass");
  type(2, "wx@demo.cn");
  ui::testing::tap(ui::testing::findViewWithText(page->sexBtnView(), "女"));
  EXPECT_EQ(page->sex(), "2");
  page->DoPlatformRegist();
  settle();
  EXPECT_EQ(lastAlert(), "昵称长度须为2到12个字符");
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_PLATFORM_SAVE").empty());
  closeAlerts();

  type(0, "微信新人");
  page->DoPlatformRegist();
  page->DoPlatformRegist();  // a second tap while the first runs sends nothing
  settle();
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_PLATFORM_SAVE").size(), 1u);
  EXPECT_EQ(lastAlert(), "注册成功");
  EXPECT_EQ(current("userName"), "微信新人");
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  // Reading the site's table shows that the choices made on the form were really stored: the
  // form's sex "2" arrives as the number 2.
  const auto stored = site().db().query("SELECT gender, email FROM accounts WHERE username = ?", {"微信新人"});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].at("gender").as_int64(), 2);
  EXPECT_EQ(stored[0].at("email").as_string(), "wx@demo.cn");
}

// Length counts UTF-16 units, not bytes or visible characters. Twelve Chinese characters are 12
// units and pass, though they take 36 bytes in UTF-8; thirteen fail. One emoji is 2 units and
// passes, while seven make 14 and fail.
TEST(HVPlatformRegistChecksTest, NicknamesOfTwoToTwelveUnits) {
  const std::pair<std::string, bool> cases[] = {
      {"", false}, {"a", false}, {"ab", true}, {"十二个字十二个字十二个字", true},
      {"十三个字十三个字十三个字十", false}, {"😀", true} /* two UTF-16 units */, {"😀😀😀😀😀😀😀", false}};
  for (const auto& [name, ok] : cases) EXPECT_EQ(hv::HVPlatformRegistComponentView::checkInfoIsOK(name), ok) << name;
}

// Dragging either form puts the keyboard away.
TEST_F(HVPlatformLoginScreensTest, DraggingTheFormsClosesTheKeyboard) {
  ASSERT_NE(openLogin(), nullptr);
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  settle();
  settle();
  auto* bind = top<hv::HVPlatformBindComponentView>();
  ASSERT_NE(bind, nullptr);
  const auto dragWhileTyping = [](hv::HVBaseComponentView* page) {
    auto* input = ui::testing::findView<ui::TextField>(page);
    // The field must really have the focus first, or the checks after the drag would pass without
    // the drag having done anything.
    EXPECT_TRUE(input->becomeFirstResponder());
    EXPECT_TRUE(input->isFirstResponder());
    ui::testing::drag(page, {page->w() / 2, 320}, {page->w() / 2, 200});
    EXPECT_FALSE(input->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  };
  dragWhileTyping(bind);
  bind->doRegister();
  settle();
  auto* page = top<hv::HVPlatformRegistComponentView>();
  ASSERT_NE(page, nullptr);
  dragWhileTyping(page);
}

TEST_F(HVPlatformLoginScreensTest, WithEmailOffThereAreThreeRowsAndAnEmptyEmailGoes) {
  // The switch is set before the page is pushed, so the form is built without its email row.
  setSwitch("plugin", "isCloseEmail", 1);
  // Opens the form directly with a made-up identity, skipping the login. That is why the site
  // refuses it at the end.
  hv::HVNavigationHelper::HVNavigationHelperPushToPlatformProfileWithOpenID(std::string("o"), std::string("t"),
                                                                           std::string("30"));
  settle();
  auto* page = top<hv::HVPlatformRegistComponentView>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->emailSelector(), nullptr);
  EXPECT_EQ(ui::testing::findViews<ui::TextField>(page).size(), 2u);
  EXPECT_EQ(ui::testing::findViewWithText(page, "邮箱"), nullptr);
  // These positions pin the three-row layout: the button starts 66 below the top of the gender
  // row.
  EXPECT_DOUBLE_EQ(page->sexBtnView()->y(), 130);
  EXPECT_DOUBLE_EQ(page->registBtn()->y(), 196);
  // Three units pass the nickname check, so the request goes out and its empty email field can be
  // read.
  type(0, "无邮箱");
  page->DoPlatformRegist();
  settle();
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_PLATFORM_SAVE").back().fields.find("email")->second, "");
  EXPECT_EQ(lastAlert(), "授权已失效，请重新授权") << "an identity the site never issued";
}

TEST_F(HVPlatformLoginScreensTest, ARefusalOrAForgedAnswerSendsNothing) {
  ASSERT_NE(openLogin(), nullptr);
  auto& apps = hv::HVSocialLibraries::shared();
  // No answer value stands for a refusal in the app: the auth request is still made, but no code
  // comes back to exchange.
  apps.setAuthAnswer(std::nullopt);
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  settle();
  ASSERT_EQ(apps.authRequests().size(), 1u);

  // Answers that are not the pending request's: another state, a replay, none.
  apps.setAuthAnswer(std::string("member.9"));
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  // Read before settling, while the app's own answer is still outstanding, so the forged answers
  // below arrive ahead of it.
  const auto state = apps.authRequests().back().state;
  for (const std::string& query : {std::string("code=member.7&errCode=0&state=forged"), std::string("code=member.7&errCode=0"),
                                  "code=member.7&errCode=0&state=" + apps.authRequests().front().state}) {
    // The opener accepts all three as WeChat answers. It is the helper that must drop them, which
    // the empty exchange list shows.
    EXPECT_TRUE(apps.answerAuth(query));
  }
  EXPECT_TRUE(site().requestsTo("/sns/oauth2/access_token").empty());
  settle();
  EXPECT_EQ(site().requestsTo("/sns/oauth2/access_token").size(), 1u) << "the pending request's own answer counts";
  // The forged answers carried member.7, so finding member.9 proves that the one exchange came
  // from the pending request's own answer and not from a forged one arriving late.
  EXPECT_EQ(site().requestsTo("/sns/oauth2/access_token")[0].fields.find("code")->second, "member.9");
  apps.answerAuth("code=member.8&errCode=0&state=" + state);  // its answer counts once
  settle();
  EXPECT_EQ(site().requestsTo("/sns/oauth2/access_token").size(), 1u);
}

TEST_F(HVPlatformLoginScreensTest, HostileLookupRepliesStoreNothing) {
  ASSERT_NE(openLogin(), nullptr);
  // In order: an empty token; a uid, token and secret of the wrong types; a body that is not an
  // object; a refusal whose alert flag is 0; and a reply that is not JSON. All must end in the
  // same general toast with nobody logged in.
  const char* replies[] = {
      R"({"rs":1,"body":{"register":0,"uid":9,"userName":"x","token":"","secret":"s"}})",
      R"({"rs":1,"body":{"register":"0","uid":[9],"token":{"a":1},"secret":7}})",
      R"({"rs":1,"body":"nothing"})",
      R"({"rs":0,"head":{"errInfo":"站点维护中","alert":0}})",
      R"(<html>)",
  };
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    const auto toasts = alerts_->toasts().size();
    // Each reply is served once, so every round of the loop meets its own.
    site().inject("URL_SUFFIX_PLATFORM_INFO", {.body = reply, .times = 1});
    top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
    settle();
    settle();
    // Toasts pile up over the rounds, so the count is compared with the one taken before the tap;
    // the repeated text alone could be left from the last round.
    EXPECT_EQ(alerts_->toasts().size(), toasts + 1);
    EXPECT_EQ(lastToast(), "登录失败，请稍后再试");
    EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "-1");
    EXPECT_EQ(nav_->viewControllers().size(), 2u) << "the login page stays";
  }
  // The same refusal as in the list but with alert set to 1: now the site's own text is shown
  // instead of the general one.
  site().inject("URL_SUFFIX_PLATFORM_INFO", {.body = R"({"rs":0,"head":{"errInfo":"站点维护中","alert":1}})"});
  top<hv::HVLoginComponentView>()->doExotericTerraceButtonClickUp(30);
  settle();
  settle();
  EXPECT_EQ(lastToast(), "站点维护中");
}

}  // namespace
}  // namespace hvtest
