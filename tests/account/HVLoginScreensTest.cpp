// The login page, the phone check and the sign-up form against the site's real accounts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SiteSwitches.h"
#include "account/AccountScreenTest.h"
#include "account/login/HVLoginComponentView.h"
#include "account/login/HVMobileTestComponentView.h"
#include "account/login/HVRegistComponentView.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "support/DemoMembers.h"

namespace hvtest {
namespace {

// Drives the login, phone check and sign-up pages, and collects login notifications in loginPosts_
// so that a test can check both that one came and that no second one did.
class HVLoginScreensTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    // A notification without an object is stored as an empty string, so it still counts as a post.
    hv::HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
        this, [this](const hv::HVNotification& n) { loginPosts_.push_back(n.object.value_or("")); });
  }
  hv::HVLoginComponentView* openLogin() {
    hv::HVNavigationHelper::HVNavigationHelperPushToLoginPage();
    settle();
    return top<hv::HVLoginComponentView>();
  }
  // Expects the login page on top, with the name in field 0 and the password in field 1. It
  // returns once the reply has been handled, so checks can follow at once.
  void logIn(const std::string& name, const std::string& password) {
    type(0, name);
    type(1, password);
    tapButton("登录");
    settle();
  }
  static std::string token() { return hv::HVUserData::sharedInstance().currentUserValue("token").value_or(""); }
  // Reads the raw bytes of the session file. A missing file gives an empty string, so callers must
  // check for that before looking for something absent.
  static std::string sessionFileText() {
    std::ifstream in(hv::HVPaths::documentsDirectory() / "hvuserInfo.dat");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string lastAlert() const { return alerts_->alerts().empty() ? "" : alerts_->alerts().back().message; }

  std::vector<std::string> loginPosts_;
};

TEST_F(HVLoginScreensTest, TheGateOpensOnePageAndAGoodLoginClosesItStoringTheSessionSealed) {
  ASSERT_NE(openLogin(), nullptr);
  hv::HVNavigationHelper::cheakNeedLogin();
  settle();
  // The two are the root and the login page.
  EXPECT_EQ(nav_->viewControllers().size(), 2u) << "a second gate call opens no second page";

  logIn(kXiaoMing, kDemoPassword);
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "2");
  // An empty token would be found at position 0 of any file, so the search below needs a real one.
  EXPECT_GT(token().size(), 1u);
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"login"});
  const auto file = sessionFileText();
  // Without this, a session file that was never written would pass both checks for absent text.
  EXPECT_FALSE(file.empty());
  EXPECT_EQ(file.find(token()), std::string::npos) << "the token is sealed in the session file";
  EXPECT_EQ(file.find(kDemoPassword), std::string::npos);
}

// The cases share one login page. After each, the fields keep their text, no token or login post
// exists and the page is still open.
TEST_F(HVLoginScreensTest, RefusedLoginsAlertKeepTheFieldsAndStoreNothing) {
  struct Case {
    const char* what;
    std::string name, password;
    bool drop;
    std::string alert;
    bool sent;
  };
  // sent tells a refusal by the form itself from one that needed the site. With both fields empty,
  // the alert for the name comes first and no request goes out.
  const Case cases[] = {
      {"both empty: only the name", "", "", false, "请输入用户名", false},
      {"no password", kXiaoMing, "", false, "请输入密码", false},
      {"wrong password", kXiaoMing, "654321", false, "用户名或密码错误", true},
      {"dropped connection", kXiaoMing, kDemoPassword, true, hv::HVLocalizedString("request_error_normal"), true},
  };
  ASSERT_NE(openLogin(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Alerts, requests and injections of the previous case are cleared, so the request check sees
    // this case alone and a dropped connection does not carry over.
    closeAlerts();
    site().clearRequests();
    site().clearInjections();
    if (c.drop) site().inject("URL_SUFFIX_LOGIN", {.dropConnection = true});
    // An empty value is set directly, as there is nothing to type.
    if (c.name.empty()) field(0)->setText(""); else type(0, c.name);
    if (c.password.empty()) field(1)->setText(""); else type(1, c.password);
    tapButton("登录");
    settle();
    EXPECT_EQ(lastAlert(), c.alert);
    EXPECT_EQ(site().requestsTo("URL_SUFFIX_LOGIN").empty(), !c.sent);
    EXPECT_EQ(field(0)->text(), c.name);
    EXPECT_EQ(field(1)->text(), c.password);
    EXPECT_EQ(token(), "");
    EXPECT_TRUE(loginPosts_.empty());
    EXPECT_EQ(nav_->viewControllers().size(), 2u);
  }
}

TEST_F(HVLoginScreensTest, ASecondTapWhileALoginRunsSendsNothing) {
  ASSERT_NE(openLogin(), nullptr);
  type(0, kXiaoMing);
  type(1, kDemoPassword);
  // The delay keeps the first login under way while the second tap comes.
  site().inject("URL_SUFFIX_LOGIN", {.delay = std::chrono::milliseconds(300), .times = 1});
  tapButton("登录");
  // The button's title has changed by now, and tapButton finds it by the new one. If the title had
  // not changed, the test would fail here and not tap nothing unnoticed.
  tapButton("登录中...");
  settle();
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_LOGIN").size(), 1u);
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"login"});
}

TEST_F(HVLoginScreensTest, ACheckedMemberVerifiesAPhoneAndTheSameLoginGoesAgainWithNumberAndCode) {
  // Member 2 is the one logging in below, as the uid check at the end confirms.
  forumsite::requirePhoneCheck(site().db(), 2);
  ASSERT_NE(openLogin(), nullptr);
  logIn(kXiaoMing, kDemoPassword);
  auto* phone = top<hv::HVMobileTestComponentView>();
  ASSERT_NE(phone, nullptr);
  // Being sent to the phone check is not a refusal, so no alert may appear.
  EXPECT_TRUE(alerts_->alerts().empty());

  const std::string mobile = "13812345678";
  type(0, mobile);
  tapButton("获取验证码");
  settle();
  EXPECT_NE(button("(120)后重发"), nullptr);
  // Half of the 120 seconds pass, so the title searched for next reads 60. The button still takes
  // the tap but must send no second request.
  ui::testing::advanceTime(60);
  tapButton("(60)后重发");
  settle();
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_GET_MOBILE_CODE").size(), 1u) << "a tap in the countdown sends nothing";

  // The code is read back from the site, as a member would read it from the message.
  type(1, smsCodeSentTo(site(), mobile));
  tapButton("验证");
  settle();
  EXPECT_EQ(top<hv::HVMobileTestComponentView>(), nullptr);
  const auto logins = site().requestsTo("URL_SUFFIX_LOGIN");
  // The first login was answered with the phone check. The second is sent by the phone page and
  // carries the number and the code.
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins.back().fields.find("mobile")->second, mobile);
  EXPECT_EQ(logins.back().fields.find("code")->second, smsCodeSentTo(site(), mobile));
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUid(), "2");
  // One successful login closes both the phone page and the login page beneath it.
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(HVLoginScreensTest, TheCodeButtonCountsDownAndAnExpiredCodeIsRefused) {
  // false opens the page for sign-up, where a verified number leads on to the sign-up form and not
  // to a repeated login.
  hv::HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(false);
  settle();
  const std::string mobile = "13912345678";
  type(0, mobile);
  tapButton("获取验证码");
  settle();
  // After 119 of the 120 seconds the title shows 1, and one more second brings the first title
  // back.
  ui::testing::advanceTime(119);
  EXPECT_NE(button("(1)后重发"), nullptr);
  ui::testing::advanceTime(1);
  EXPECT_NE(button("获取验证码"), nullptr) << "usable again 120 s after the reply";

  // Moves the site's clock past the code's life, so the right code is refused for its age and not
  // for its digits.
  forumsite::advanceSiteClock(site().db(), 601);
  type(1, smsCodeSentTo(site(), mobile));
  tapButton("验证");
  settle();
  EXPECT_EQ(lastAlert(), "验证码已过期");
  EXPECT_NE(top<hv::HVMobileTestComponentView>(), nullptr);
}

// The code button is 80 points wide: its title is drawn whole inside it, clear of its frame's rounded border, the
// countdown included.
TEST_F(HVLoginScreensTest, TheCodeButtonsTitleIsDrawnWholeInsideIt) {
  // Converts the title's bounds to the button's coordinates, so in a button 80 points wide it must
  // lie between 3 and 77. The text is measured in the font actually displayed, which covers a
  // title whose font was reduced to fit. A null button ends only the lambda.
  const auto expectWhole = [](ui::Button* button) {
    ASSERT_NE(button, nullptr);
    const ui::Label* title = button->titleLabel();
    const ui::Rect drawn = title->convertRect(title->bounds(), button);
    constexpr double kBorder = 3;
    EXPECT_GE(drawn.x(), kBorder);
    EXPECT_LE(drawn.maxX(), button->w() - kBorder);
    EXPECT_LE(ui::TextLayout::sizeOfLine(title->text(), title->displayedFont()).width, drawn.width());
    EXPECT_FALSE(title->layout().isTruncated());
  };
  hv::HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(false);
  settle();
  expectWhole(button("获取验证码"));
  type(0, "13912345678");
  tapButton("获取验证码");
  settle();
  // Three seconds in, the count is 117, so the longer three-digit title is the one measured.
  ui::testing::advanceTime(3);
  expectWhole(button("(117)后重发"));
}

TEST(HVMobileNumberTest, OnlyMainlandMobileNumbersPass) {
  // 138 and 159 pass, while 154, 160 and 190 do not. The rest are one digit short, carry a country
  // code or end in a letter.
  const std::pair<const char*, bool> cases[] = {
      {"13800000000", true},  {"15912345678", true}, {"15412345678", false}, {"16012345678", false},
      {"19012345678", false}, {"1381234567", false}, {"+8613800000000", false}, {"1380000000a", false},
  };
  for (const auto& [number, ok] : cases) EXPECT_EQ(hv::HVMobileTestComponentView::isValidateMobile(number), ok) << number;
}

TEST_F(HVLoginScreensTest, FastSignUpLogsAGuestInAndClosesThePage) {
  // Set before the page opens, since the quick sign-up button is looked for as soon as it shows.
  setSwitch("plugin", "isFastRegister", 1);
  ASSERT_NE(openLogin(), nullptr);
  tapButton("快速注册");
  settle();
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  // rfind from position 0 tests for a prefix: the guest's name must begin with 游客, whatever
  // follows.
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("userName").value_or("").rfind("游客", 0), 0u);
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"login"});
}

TEST_F(HVLoginScreensTest, SignUpGoesToTheWebPageThePhoneCheckOrTheForm) {
  struct Case {
    const char* what;
    std::string web;
    int mobileCheck;
    std::string expect;
  };
  const Case cases[] = {
      {"web address without a scheme", "example.org/join", 1, "http://example.org/join"},
      {"web address with https", "https://example.org/join", 1, "https://example.org/join"},
      {"phone check", "", 1, "phone"},
      {"form", "", 0, "form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written without loading; the setSwitch call after it loads both settings together.
    forumsite::setSiteSwitch(site().db(), "user", "wapRegisterUrl", boost::json::value(c.web));
    setSwitch("plugin", "isMobileRegisterValidation", c.mobileCheck);
    // Each case starts from the root, so the page left open by the previous one cannot be taken
    // for this one's result.
    nav_->popToRootViewControllerAnimated(false);
    settle();
    hv::HVUserData::sharedInstance().setIsLoginNow(false);  // the popped page may go only later
    ASSERT_NE(openLogin(), nullptr);
    tapButton("注册");
    settle();
    if (c.expect == "phone") {
      EXPECT_NE(top<hv::HVMobileTestComponentView>(), nullptr);
    } else if (c.expect == "form") {
      EXPECT_NE(top<hv::HVRegistComponentView>(), nullptr);
    } else {
      // Must hold before the next line, which dereferences the recorded route.
      ASSERT_EQ(topRouteName(), "HVWebViewController");
      EXPECT_EQ(topRoute<hv::route::WebView>()->url, c.expect);
    }
  }
}

TEST_F(HVLoginScreensTest, WithoutSignUpThereAreNoSignUpButtons) {
  setSwitch("user", "allowRegister", 0);
  // Makes sure the page is there, as buttons would also be missing if it had not opened.
  ASSERT_NE(openLogin(), nullptr);
  EXPECT_EQ(button("注册"), nullptr);
  EXPECT_EQ(button("快速注册"), nullptr);
}

TEST_F(HVLoginScreensTest, ThePhoneCheckedSignUpSendsNumberAndCodeAndOpensTheCompletion) {
  const std::string mobile = "13712345678";
  hv::HVNavigationHelper::HVNavigationHelperPushToMobileTestPageIsLogin(false);
  settle();
  // field looks under the top screen, so index 0 is the phone number here and the user name once
  // the form is open.
  type(0, mobile);
  tapButton("获取验证码");
  settle();
  type(1, smsCodeSentTo(site(), mobile));
  tapButton("验证");
  settle();
  ASSERT_NE(top<hv::HVRegistComponentView>(), nullptr);
  // The form's fields are, in order, name, e-mail and password.
  type(0, "新会员");
  type(1, "new@example.org");
  type(2, "secret1");
  tapButton("注册");
  settle();
  EXPECT_EQ(topRouteName(), "HVRegistCompleteViewController");
  const auto sent = site().requestsTo("URL_SUFFIX_FORUM_USER_REGIST");
  ASSERT_EQ(sent.size(), 1u);
  // The number was typed on the phone page, so finding it here shows that it was handed on to the
  // form.
  EXPECT_EQ(sent.front().fields.find("mobile")->second, mobile);
  EXPECT_EQ(hv::HVUserData::sharedInstance().currentUserValue("userName"), "新会员");
  // Signing up also logs the new member in and posts the same notification as a login.
  EXPECT_EQ(loginPosts_, std::vector<std::string>{"login"});
}

// The sign-up form scrolls clear of the keyboard as it rises, and again when the keyboard's height changes.
TEST_F(HVLoginScreensTest, TheFormFollowsTheKeyboardsHeight) {
  hv::HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(std::nullopt);
  settle();
  auto* form = ui::testing::findView<ui::ScrollView>(topBody());
  ASSERT_NE(form, nullptr);
  auto& keyboard = ui::Keyboard::shared();
  field(0)->becomeFirstResponder();
  // Waits slightly longer than the animation, so the height is read at rest.
  ui::testing::advanceTime(ui::Keyboard::kAnimationDuration + 0.05);
  // The content is taller than the form by the keyboard's height, so it can scroll by just that
  // much: a keyboard of 300 under a form of 500 would give 800.
  EXPECT_DOUBLE_EQ(form->contentSize().height, ui::Keyboard::kDefaultHeight + form->h());
  // The second height is lower than the first, so the form must also give space back.
  for (const double height : {300.0, 180.0}) {
    keyboard.setHeight(height);
    ui::testing::advanceTime(ui::Keyboard::kAnimationDuration + 0.05);
    EXPECT_DOUBLE_EQ(form->contentSize().height, height + form->h()) << height;
  }
  field(0)->resignFirstResponder();
  // The keyboard is shared, and the last height set here would otherwise remain for later tests.
  keyboard.resetForTesting();
}

TEST_F(HVLoginScreensTest, TheFormChecksLengthsAndATakenNameAlertsWithFieldsKept) {
  hv::HVNavigationHelper::HVNavigationHelperPushToRegistPageWithMobileDic(std::nullopt);
  settle();
  // Names of 2 and 16 characters are refused and 15 passes; a password of 21 is refused and 20
  // passes. Length counts characters and not bytes: 小明 is too short at two characters, though it
  // takes six bytes in UTF-8. In the first two rows the name's alert is the one shown.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"ab", "x", "用户名太短，至少3个字符"},
      {std::string(16, 'a'), "x", "用户名太长，最多15个字符"},
      {"abc", "", "请输入密码"},
      {std::string(15, 'a'), std::string(21, 'p'), "密码太长，最多20个字符"},
      {"小明", "123456", "用户名太短，至少3个字符"},
      {kXiaoMing + std::string("x"), std::string(20, 'p'), ""},
  };
  for (const auto& [name, password, alert] : cases) {
    SCOPED_TRACE(name);
    closeAlerts();
    const auto before = alerts_->alerts().size();
    field(0)->setText(name);
    // The e-mail in field 1 is never filled in, and the last row still passes, so the form does
    // not require it.
    field(2)->setText(password);
    tapButton("注册");
    settle();
    if (alert.empty()) {
      EXPECT_EQ(topRouteName(), "HVRegistCompleteViewController") << "3 to 15 characters and 20 pass";
    } else {
      // Counting from before the tap shows that each refusal raises exactly one alert, not one
      // left from the previous row.
      ASSERT_EQ(alerts_->alerts().size(), before + 1);
      EXPECT_EQ(lastAlert(), alert);
    }
  }
  // Leaves the completion page for the form beneath. The name that just passed is now an existing
  // account, so sending it again must be refused.
  nav_->popViewControllerAnimated(false);
  settle();
  field(0)->setText(kXiaoMing + std::string("x"));
  field(2)->setText("whatever");
  tapButton("注册");
  settle();
  EXPECT_EQ(lastAlert(), "用户名已存在");
  EXPECT_EQ(field(0)->text(), kXiaoMing + std::string("x"));
}

TEST(HVEmailSuggestionsTest, FollowTheTypedDomain) {
  const auto all = hv::HVEmailSelector::suggestions("li");
  ASSERT_EQ(all.size(), 11u);
  EXPECT_EQ(all.front(), "li@qq.com");
  // The text after the @ filters the domains by their beginning, and the matches keep the order of
  // the list.
  EXPECT_EQ(hv::HVEmailSelector::suggestions("li@y"),
            (std::vector<std::string>{"li@yeah.net", "li@yahoo.com"}));
  EXPECT_TRUE(hv::HVEmailSelector::suggestions("li@qq.com").empty()) << "a whole entry is not offered";
  // Without a name before the @ there is nothing to complete.
  EXPECT_TRUE(hv::HVEmailSelector::suggestions("@qq").empty());
  // The typed domain ends at a second @, so only the 1 counts here and the x is ignored.
  EXPECT_EQ(hv::HVEmailSelector::suggestions("li@1@x"),
            (std::vector<std::string>{"li@163.com", "li@126.com", "li@139.com"}));
}

}  // namespace
}  // namespace hvtest
