/*
 * Feeds the app delegate what reaches it from outside, namely remote notifications, opened URLs,
 * the device token and launch options, and checks what the member then sees. Input goes in through
 * ui::Application or the delegate, events are pumped, and the tests read the recorded routes, the
 * depth of nav_, the alerts and the requests the test site received. Much of the state sits in
 * process-wide singletons, so the fixtures reset them around the tests, before the delegate is
 * built and after it is gone. A second fixture swaps the resource directory to declare social app
 * schemes and sends their callbacks down the same URL path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "api/HVPlatformLoginHelp.h"
#include "api/HVSocialLibraries.h"
#include "app/AppDelegate.h"
#include "core/HVBuildSettings.h"
#include "messages/HVHeartHelper.h"
#include "app/HVInitHelper.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVResources.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVPublicViewController.h"
#include "framework/HVRouteTargets.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "screen-support/routed/ShareGridTesting.h"

namespace hvtest {
namespace {

namespace route = hv::route;
using State = ui::Application::State;

class PushAndLinksTest : public RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    hv::HVHeartHelper::sharedInstance().resetForTesting();
    hv::HVInitHelper::sharedInstance().resetForTesting();
    ui::Application::shared().resetForTesting();
    // The application is reset before the delegate is built further down. A reset drops the
    // registered delegate, which is why the device token test has to set it again by hand.
    hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
    // These screens are recorded as route values, so topRoute can compare their arguments. The
    // public page is not among them: it opens as a real HVPublicViewController, which topArticleId
    // inspects.
    recordRoute<route::TopicContent>("HVTopicContentViewController");
    recordRoute<route::WebView>("HVWebViewController");
    recordRoute<route::UserCent>("HVUserCentViewController");
    recordRoute<route::LiveVideo>("ZVPlayViewController");
    delegate_ = std::make_unique<hv::AppDelegate>();
  }
  void TearDown() override {
    // Operations still queued may post back to the main thread, so they are finished and their
    // events pumped while delegate_ is still alive. Destroying it first would let late work reach
    // a dead object.
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    delegate_.reset();
    ui::Application::shared().resetForTesting();
    hv::HVHeartHelper::sharedInstance().resetForTesting();
    // Drops the override that the test-build test sets, so it does not leak into the next test.
    hv::HVBuildSettings::setTestBuildForTesting(std::nullopt);
    RoutedScreenTest::TearDown();
  }
  // Sets the state before delivering, because the same payload raises an alert in an active app
  // and opens its screen at once otherwise. The payload must be a JSON object. Events are pumped
  // before returning, so callers can check the result directly.
  void push(const std::string& payloadJson, State state = State::Active) {
    ui::Application::shared().setApplicationState(state);
    ui::Application::shared().deliverRemoteNotification(boost::json::parse(payloadJson).as_object());
    ui::testing::pumpEvents();
  }
  void logIn() {
    // "currentUid" names the key under which the member's record is stored, so the two must agree.
    // This changes the stored data and does not announce a login; see the call to
    // onChangeUserLogin in the token test.
    hv::HVUserData::sharedInstance().setData({{"currentUid", "7"}, {"7", {{"uid", "7"}, {"token", "token-7"}}}});
  }
  std::size_t depth() const { return nav_->viewControllers().size(); }
  // The article id of the public page on top, or "<none>".
  std::string topArticleId() {
    auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
    const auto& model = page && page->publicModel() ? page->publicModel()->model : nullptr;
    return model && model->extParams ? model->extParams->articleId.value_or("(none)") : "<none>";
  }

  std::unique_ptr<hv::AppDelegate> delegate_;
  ui::testing::AlertSink alerts_;
};

TEST_F(PushAndLinksTest, AnActiveTopicPushAlertsASecondReplacesItAndOnlyItsButtonOpensTheTopic) {
  // The first id is a number and the second is text, so both forms are fed in. The sink keeps the
  // replaced alert in its list, hence two alerts with one open panel.
  push(R"({"type":"Topic","topicId":11,"aps":{"alert":"第一条"}})");
  push(R"({"type":"Topic","topicId":"22","aps":{"alert":"第二条"}})");
  ASSERT_EQ(alerts_.alerts().size(), 2u);
  EXPECT_EQ(alerts_.alerts()[1].title, "第二条");
  EXPECT_EQ(alerts_.alerts()[1].buttons, (std::vector<std::string>{"取消", "查看"}));
  EXPECT_EQ(depth(), 1u) << "the replaced alert opened nothing";
  ASSERT_EQ(delegate_->notificationAlert(), alerts_.openPanel());
  // Button indexes start at 0, so 1 is "查看". The stack then grows from the root alone to two
  // screens.
  ASSERT_TRUE(alerts_.answer(1));
  ui::testing::pumpEvents();
  ASSERT_NE(topRoute<route::TopicContent>(), nullptr);
  EXPECT_EQ(topRoute<route::TopicContent>()->topicId, "22");
  EXPECT_EQ(topRoute<route::TopicContent>()->boardId, std::nullopt);
  EXPECT_EQ(depth(), 2u);
  EXPECT_TRUE(hv::HVHeartHelper::sharedInstance().isClosed());
}

TEST_F(PushAndLinksTest, AnInactiveAppOpensThePushedScreenAtOnce) {
  // Background and Inactive both skip the alert. The numeric id 5 comes out as the text "5".
  push(R"({"type":"Article","articleId":5})", State::Background);
  EXPECT_TRUE(alerts_.alerts().empty());
  EXPECT_EQ(topArticleId(), "5");
  // The address carries an "&" to show that its query arrives whole.
  push(R"({"type":"Url","url":"http://127.0.0.1:9/a?b=1&c=2"})", State::Inactive);
  ASSERT_NE(topRoute<route::WebView>(), nullptr);
  EXPECT_EQ(topRoute<route::WebView>()->url, "http://127.0.0.1:9/a?b=1&c=2");
}

TEST_F(PushAndLinksTest, AnUnknownOrMissingTypeSendsOneHeartbeatAndOpensNothing) {
  for (const char* payload : {R"({"type":"Nope"})", R"({"aps":{"alert":3}})", R"({"type":["Topic"]})"}) {
    SCOPED_TRACE(payload);
    // Cleared for each payload, so the count of 1 below belongs to this payload and does not add
    // up over the loop.
    site().clearRequests();
    push(payload);
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(site().requestsTo("URL_SUFFIX_NEWHEARTBEAT").size(), 1u);
  }
  // The pushes above arrive in the active state, where a known type would have raised an alert, so
  // an empty list shows that the type was turned down.
  EXPECT_TRUE(alerts_.alerts().empty());
  EXPECT_EQ(depth(), 1u);
}

// Wrong kinds take the fallback: an id that is no text or number reads as "%@" of nothing, a title that is no
// text is empty, and an address that is no web address opens nothing.
TEST_F(PushAndLinksTest, WrongTypedKeysTakeTheFallback) {
  push(R"({"type":"Topic","topicId":{"x":1},"aps":{"alert":{"body":"x"}}})", State::Inactive);
  ASSERT_NE(topRoute<route::TopicContent>(), nullptr);
  EXPECT_EQ(topRoute<route::TopicContent>()->topicId, "(null)");
  // The j delimiter is needed because this payload contains a closing bracket followed by a quote,
  // which would end a plain raw string early.
  for (const char* payload : {R"j({"type":"Url","url":"javascript:alert(1)"})j", R"({"type":"Url","url":7})",
                              R"({"type":"Url","url":"file:///etc/passwd"})", R"({"type":"Url"})"}) {
    SCOPED_TRACE(payload);
    push(payload);
  }
  EXPECT_TRUE(alerts_.alerts().empty());
  // The root and the topic from the first push. The addresses were pushed in the active state, so
  // an accepted one would have shown up as an alert instead.
  EXPECT_EQ(depth(), 2u);
}

// Before logIn a Video push leads to the public page of type "livelist"; afterwards the same push
// opens the live screen. With that screen on top, neither an active Forecast nor another Video
// push changes anything, so the depth stays at 3: root, list and live screen.
TEST_F(PushAndLinksTest, LivePushesOpenTheListForVisitorsAndNothingOverTheWatchScreen) {
  push(R"({"type":"Video","videoId":3})", State::Background);
  auto* page = dynamic_cast<hv::HVPublicViewController*>(nav_->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->publicModel()->model->type, "livelist");
  logIn();
  push(R"({"type":"Video","videoId":3})", State::Background);
  ASSERT_NE(topRoute<route::LiveVideo>(), nullptr);
  EXPECT_EQ(topRoute<route::LiveVideo>()->videoId, "3");
  push(R"({"type":"Forecast","aps":{"alert":"直播"}})");
  push(R"({"type":"Video","videoId":4})", State::Background);
  EXPECT_TRUE(alerts_.alerts().empty());
  EXPECT_EQ(depth(), 3u);
}

TEST_F(PushAndLinksTest, DeepLinksMatchSchemeAndExactHost) {
  logIn();
  struct Row {
    std::string url;
    // What the delegate answers for the URL, separate from whether a screen opens. A known host
    // with a refused address is handled and still opens nothing.
    bool handled;
    std::string opened;  // route name, "article" for the public article page, "" for nothing
    std::string argument;
  };
  // The host is compared whole and without regard to case. Of a repeated topic_id the last one
  // counts, and a missing one reads as "0", while a missing user_id opens nothing. An unescaped
  // tessaly_url runs to the end of the link, so "&c=2" stays part of it; an escaped one is
  // decoded, "%26" becoming "&".
  const std::vector<Row> rows = {
      {"hvforum://detail.localhost/?topic_id=12&topic_type=1", true, "HVTopicContentViewController", "12"},
      {"hvforum://detail.localhost/?board_id=3&topic_type=2&topic_id=12", true, "article", "12"},
      {"hvforum://DETAIL.LocalHost?topic_id=1&topic_id=2", true, "HVTopicContentViewController", "2"},
      {"hvforum://detail.localhost/", true, "HVTopicContentViewController", "0"},
      {"hvforum://detail.localhost/?topic_type=2", true, "article", "0"},
      {"hvforum://web.localhost/?tessaly_url=http://127.0.0.1:9/a?b=1&c=2", true, "HVWebViewController",
       "http://127.0.0.1:9/a?b=1&c=2"},
      {"hvforum://web.localhost/?tessaly_url=https%3A%2F%2F127.0.0.1%2Fx%3Fy%3D1%26z%3D2", true, "HVWebViewController",
       "https://127.0.0.1/x?y=1&z=2"},
      {"hvforum://web.localhost/?tessaly_url=javascript:alert(1)", true, "", ""},
      {"hvforum://web.localhost/?tessaly_url=file%3A%2F%2F%2Fetc%2Fpasswd", true, "", ""},
      {"hvforum://usercenter.localhost/?user_id=42", true, "HVUserCentViewController", "42"},
      {"hvforum://usercenter.localhost/", true, "", ""},
      {"hvforum://evil.example/detail.localhost?topic_id=1", false, "", ""},
      {"hvforum://detail.localhost.evil.example/?topic_id=1", false, "", ""},
      {"hvforum://xdetail.localhost/?topic_id=1", false, "", ""},
      {"https://detail.localhost/?topic_id=1", false, "", ""},
      {"detail.localhost", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    // Screens pile up over the table because nothing is popped, so a row that opens nothing is
    // measured against the depth just before it.
    const auto before = depth();
    EXPECT_EQ(ui::Application::shared().deliverOpenURL(row.url), row.handled);
    ui::testing::pumpEvents();
    // The other branches look at the top screen and not at the depth. Neighbouring rows differ in
    // kind or argument, so a screen left by the previous row cannot satisfy the check; keep that
    // when adding rows.
    if (row.opened.empty()) {
      EXPECT_EQ(depth(), before);
    } else if (row.opened == "article") {
      EXPECT_EQ(topArticleId(), row.argument);
    } else if (row.opened == "HVTopicContentViewController") {
      ASSERT_NE(topRoute<route::TopicContent>(), nullptr);
      EXPECT_EQ(topRoute<route::TopicContent>()->topicId, row.argument);
    } else if (row.opened == "HVWebViewController") {
      ASSERT_NE(topRoute<route::WebView>(), nullptr);
      EXPECT_EQ(topRoute<route::WebView>()->url, row.argument);
    } else {
      // Takes whatever name the branches above do not, so a row for a new kind of screen needs its
      // own branch.
      ASSERT_NE(topRoute<route::UserCent>(), nullptr);
      EXPECT_EQ(topRoute<route::UserCent>()->userId, row.argument);
    }
  }
}

TEST_F(PushAndLinksTest, TheDeviceTokenIsKeptArrivesAfterRegistrationAndFollowsLogins) {
  delegate_->operationRemoteWithOptions({});
  EXPECT_FALSE(hv::HVInitHelper::sharedInstance().devToken()) << "the token arrives on a later turn";
  EXPECT_EQ(ui::Application::shared().notificationTypes(), 7);
  // The launch leads to two registrations. Waiting for the second and then pumping lets the token
  // arrive before it is read.
  ASSERT_TRUE(pumpUntil([] { return ui::Application::shared().remoteRegistrations() == 2; }));
  ui::testing::pumpEvents();
  const auto token = hv::HVInitHelper::sharedInstance().devToken();
  ASSERT_TRUE(token);
  // 64 lower-case hex digits, that is 32 bytes.
  EXPECT_EQ(token->size(), 64u);
  EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  // More than one upload may have gone out, so the last one is checked. Nobody is logged in yet,
  // and the userId field is missing altogether rather than empty.
  const auto uploads = site().requestsTo("/tessaly/push/addDeviceToken.do");
  ASSERT_FALSE(uploads.empty());
  EXPECT_EQ(sentField(uploads.back(), "deviceToken"), *token);
  EXPECT_EQ(sentField(uploads.back(), "userId"), "<absent>");

  // The same token on the next run, and again with the member who logs in.
  ui::Application::shared().resetForTesting();
  // The reset has dropped the delegate, and without it the new registration would have nobody to
  // hand the token to.
  ui::Application::shared().setDelegate(delegate_.get());
  ui::Application::shared().registerForRemoteNotifications();
  ui::testing::pumpEvents();
  EXPECT_EQ(hv::HVInitHelper::sharedInstance().devToken(), token);
  logIn();
  // The member's data has to be in place before this call, which sends the token again, now with
  // userId "7".
  hv::HVInitHelper::sharedInstance().onChangeUserLogin();
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  EXPECT_EQ(lastSentField(site(), "/tessaly/push/addDeviceToken.do", "userId"), "7");
  EXPECT_EQ(lastSentField(site(), "/tessaly/push/addDeviceToken.do", "deviceToken"), *token);
}

// The same launch push is handed over twice. As a test build the app shows its notice, opens no
// topic and leaves the badge at 5; as a normal build it clears the badge to 0 and opens the topic.
TEST_F(PushAndLinksTest, ATestBuildShowsItsNoticeAndLeavesTheLaunchPushAlone) {
  hv::HVBuildSettings::setTestBuildForTesting(true);
  ui::Application::shared().setApplicationState(State::Inactive);
  ui::Application::shared().setApplicationIconBadgeNumber(5);
  delegate_->operationRemoteWithOptions({boost::json::object{{"type", "Topic"}, {"topicId", "1"}}, std::nullopt});
  ASSERT_EQ(alerts_.alerts().size(), 1u);
  EXPECT_NE(alerts_.alerts()[0].message.find("内部测试"), std::string::npos);
  EXPECT_EQ(depth(), 1u);
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 5);

  hv::HVBuildSettings::setTestBuildForTesting(false);
  delegate_->operationRemoteWithOptions({boost::json::object{{"type", "Topic"}, {"topicId", "1"}}, std::nullopt});
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
  ASSERT_NE(topRoute<route::TopicContent>(), nullptr);
}

// The social apps answer to their callback schemes, once the build declares their ids.
class SocialCallbackTest : public PushAndLinksTest {
 protected:
  void SetUp() override {
    PushAndLinksTest::SetUp();
    const auto folder = tempRoot() / "resources";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(hv::HVResources::directory())) {
      // Info.json must not be linked: the stream below would write through the link into the real
      // resource file. The other entries are linked, so the remaining resources are still found in
      // the new folder.
      if (entry.path().filename() != "Info.json") {
        std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
      }
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the directory is switched to the folder.
    std::ofstream(folder / "Info.json") << R"({"CFBundleURLTypes":[
      {"CFBundleURLName":"fr_wechat_appid","CFBundleURLSchemes":["wx5e1d"]},
      {"CFBundleURLName":"fr_tencent_appid","CFBundleURLSchemes":["tencent1105"]},
      {"CFBundleURLName":"fr_weibo_appid","CFBundleURLSchemes":["wb3310"]}]})";
    hv::HVResources::setDirectoryForTesting(folder);
    installSocialApps(true);
  }
  void TearDown() override {
    // The social state and the resource directory are put back before the base fixture takes down
    // the delegate and the site.
    hv::HVPlatformLoginHelp::sharedInstance().resetForTesting();
    hv::HVSocialLibraries::shared().resetForTesting();
    hv::HVResources::setDirectoryForTesting(std::nullopt);
    hv::HVShareFerrunHelp::sharedInstance().resetForTesting();
    PushAndLinksTest::TearDown();
  }
};

TEST_F(SocialCallbackTest, ShareAnswersReachTheShareKitWithTheirPlatform) {
  std::vector<std::pair<int, bool>> results;
  hv::HVShareMode mode;
  mode.shareUrl = "http://127.0.0.1/t/1";
  using Share = hv::HVShareFerrunHelp;
  struct Row {
    std::string url;
    int shareType;
    bool handled;
    // Platform and success as the share callback receives them; nullopt means that the callback
    // must not run.
    std::optional<std::pair<int, bool>> result;
  };
  // The scheme must match whole, though not by case, and the host must be "send". A result code
  // that is missing or no number leaves the URL unhandled. A valid answer from a platform other
  // than the one being shared to is handled without running the callback, as with tencent1105
  // during a WeChatSession share.
  for (const Row& row : std::vector<Row>{
           {"wx5e1d://send?errCode=0", Share::WeChatTimeline, true, std::pair{18, true}},
           {"WX5E1D://send?errCode=-2", Share::WeChatSession, true, std::pair{17, false}},
           {"tencent1105://send?result=0", Share::Qzone, true, std::pair{19, true}},
           {"tencent1105://send?result=0", Share::WeChatSession, true, std::nullopt},
           {"tencent1105://send?result=abc", Share::QQ, false, std::nullopt},
           {"wb3310://send?statusCode=0", Share::Weibo, true, std::pair{23, true}},
           {"wb3310://send", Share::Weibo, false, std::nullopt},
           {"wx5e1d://other?errCode=0", Share::WeChatSession, false, std::nullopt},
           {"x-wx5e1d://send?errCode=0", Share::WeChatSession, false, std::nullopt},
           {"hvforum://wx5e1d/?errCode=0", Share::WeChatSession, false, std::nullopt},
       }) {
    SCOPED_TRACE(row.url);
    results.clear();
    // A share is started for each row so that the answer has a request to meet. The results are
    // read right after the URL is delivered, with no events pumped in between.
    Share::sharedInstance().shareWebWithHVShareMode(
        mode, row.shareType, [&](int platform, bool success) { results.emplace_back(platform, success); });
    EXPECT_EQ(ui::Application::shared().deliverOpenURL(row.url), row.handled);
    if (row.result) {
      ASSERT_EQ(results.size(), 1u);
      EXPECT_EQ(results[0], *row.result);
    } else {
      EXPECT_TRUE(results.empty());
    }
  }
}

TEST_F(SocialCallbackTest, AFailedWeChatLoginToasts) {
  // An answer to no request of this app is taken and ignored.
  EXPECT_TRUE(ui::Application::shared().deliverOpenURL("wx5e1d://auth?errCode=-4"));
  // The link counts as handled although no login was under way, so its error code leads to no
  // toast.
  EXPECT_TRUE(alerts_.toasts().empty());

  auto& apps = hv::HVSocialLibraries::shared();
  apps.setInstalled(hv::HVSocialLibraries::App::WeChat, true);
  apps.setAuthAnswer(std::nullopt);
  hv::HVPlatformLoginHelp::sharedInstance().postWeChatLoginRequest();
  ASSERT_EQ(apps.authRequests().size(), 1u);
  // The request has already gone out by now, but the toast may come on a later turn, so the test
  // waits for it.
  EXPECT_TRUE(pumpUntil([this] { return !alerts_.toasts().empty(); }));
  ASSERT_EQ(alerts_.toasts().size(), 1u);
  EXPECT_EQ(alerts_.toasts()[0], std::make_pair(std::string("微信登录失败"), 1.0));
}

}  // namespace
}  // namespace hvtest
