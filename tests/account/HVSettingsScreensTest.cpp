// Settings and the password change against the site, as a member and as a visitor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/AccountScreenTest.h"
#include "account/settings/HVAboutComponentView.h"
#include "account/settings/HVChangePassWordComponentView.h"
#include "account/settings/HVSystemSettingComponentView.h"
#include "api/HVMsgDBHelper.h"
#include "api/HVUserCentService.h"
#include "composer/HVAudioHelper.h"
#include "composer/HVDraftDBHelper.h"
#include "core/HVBuildSettings.h"
#include "core/HVCache.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLLocationManager.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/DemoMembers.h"
#include "support/SiteMember.h"
#include "support/TestLocationDevice.h"

namespace hvtest {
namespace {

// Drives the settings, password and about screens by tapping their controls, then checks what
// HVUserData stored, what requests the site received and which alerts came up. A test first puts a
// member or a visitor in place, because the rows depend on who is logged in when the screen opens.
// Results that need a reply are read after settle(). Switches and row titles are picked out by
// size, so these helpers are tied to the screen's layout. The location provider factory and the
// test-build flag are process-wide and are put back after use.
class HVSettingsScreensTest : public AccountScreenTest {
 protected:
  void TearDown() override {
    // The factory is static and outlives the fixture, so a denying provider installed by one test
    // would otherwise still answer in the next. It is cleared here because TearDown also runs when
    // an ASSERT ends a test early.
    hv::kit::TSLLocationManager::setProviderFactory(nullptr);
    AccountScreenTest::TearDown();
  }
  hv::HVSystemSettingComponentView* openSettings() {
    hv::HVNavigationHelper::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr);
    settle();
    return top<hv::HVSystemSettingComponentView>();
  }
  // The switches in row order.
  std::vector<ui::Button*> switches() {
    std::vector<ui::Button*> found;
    // A width of 52 is the only mark that tells a switch from the other buttons. If the switch is
    // ever resized, this list comes back empty and the tests that index it lose their footing.
    for (auto* b : ui::testing::findViews<ui::Button>(topBody()))
      if (b->w() == 52) found.push_back(b);
    return found;
  }
  std::vector<std::string> titles() {
    std::vector<std::string> texts;
    // Row titles are the labels 50 high; labels of another height are left out, so they do not
    // disturb the comparison with the expected titles.
    for (auto* label : ui::testing::findViews<ui::Label>(topBody()))
      if (label->h() == 50) texts.push_back(label->text());
    return texts;
  }
  // nullopt means the key was never stored for the current member, which the tests keep apart from
  // a stored "0". The answer follows whoever is logged in at the time of the call.
  static std::optional<std::string> stored(const char* key) {
    return hv::HVUserData::sharedInstance().currentUserValue(key);
  }
};

TEST_F(HVSettingsScreensTest, AVisitorGetsFourRowsAndAMemberEightWithEverySwitchOnAtFirst) {
  // The store names a current uid and even has a token, so the four visitor rows prove that the
  // token is judged, not just the presence of a uid.
  hv::HVUserData::sharedInstance().resetForTesting({{"currentUid", "7"}, {"7", {{"uid", "7"}, {"token", "x"}}}});
  ASSERT_NE(openSettings(), nullptr);
  EXPECT_EQ(titles(), (std::vector<std::string>{"消息提示音", "分享给好友", "清除缓存", "关于"}))
      << "a one-character token is no login";
  // The visitor's screen is left before the login, so the next openSettings() builds its rows for
  // the member.
  nav_->popViewControllerAnimated(false);
  settle();

  logInDemoMember(site(), 2);
  ASSERT_NE(openSettings(), nullptr);
  EXPECT_EQ(titles().size(), 8u);
  const auto all = switches();
  ASSERT_EQ(all.size(), 4u);
  for (auto* s : all) EXPECT_TRUE(s->isSelected());
}

TEST_F(HVSettingsScreensTest, SwitchesAreStoredAndSurviveARestart) {
  logInDemoMember(site(), 2);
  ASSERT_NE(openSettings(), nullptr);
  auto all = switches();
  // Index 0 is messageRemind, 1 is AtRemind and 2 is SoundAlert. Index 1 is left alone on purpose,
  // as the control for the checks below.
  ui::testing::tap(all[0]);
  ui::testing::tap(all[2]);
  EXPECT_EQ(stored("messageRemind"), "0");
  EXPECT_EQ(stored("SoundAlert"), "0");
  // Reading the store back from its file stands in for a restart: a value held only in memory
  // would be lost here.
  hv::HVUserData::sharedInstance().reloadFromFile();
  EXPECT_EQ(stored("messageRemind"), "0");
  // An untouched switch stores nothing, yet it shows as on when the screen is opened again below.
  // A missing value therefore has to read as on.
  EXPECT_EQ(stored("AtRemind"), std::nullopt);
  nav_->popViewControllerAnimated(false);
  settle();
  ASSERT_NE(openSettings(), nullptr);
  // The buttons found earlier belong to the popped screen, so they are looked up again in the new
  // one.
  all = switches();
  EXPECT_FALSE(all[0]->isSelected());
  EXPECT_TRUE(all[1]->isSelected());
}

TEST_F(HVSettingsScreensTest, TheLocationSwitchSendsHiddenAndStoresOnlyOnSuccessOrAlertsWhenDenied) {
  logInDemoMember(site(), 2);
  ASSERT_NE(openSettings(), nullptr);
  auto* location = switches()[3];
  // Only the first request is dropped; the two taps after it get a real reply. The site still
  // records the dropped one, which is why three requests are counted below.
  site().inject("URL_SUFFIX_USER_SETTING", {.dropConnection = true, .times = 1});
  ui::testing::tap(location);
  settle();
  EXPECT_EQ(stored("locationShow"), std::nullopt) << "a failed request stores nothing";
  ui::testing::tap(location);
  settle();
  ui::testing::tap(location);
  settle();
  const auto sent = site().requestsTo("URL_SUFFIX_USER_SETTING");
  ASSERT_EQ(sent.size(), 3u);
  // The first request is the one that switches the location off, so it carries hidden "1": the
  // sent flag is the opposite of the switch.
  EXPECT_NE(sent.front().fields.find("setting")->second.find(R"("hidden":"1")"), std::string::npos);
  // The switch starts on and three taps leave it off, so the last reply stores "0".
  EXPECT_EQ(stored("locationShow"), "0");

  hv::kit::TSLLocationManager::setProviderFactory(
      [] { return std::make_unique<hv::TSLDeniedLocationProvider>(); });
  // The switch is off now, so the next tap tries to turn it on. Clearing the list first makes the
  // empty check below speak for that tap alone: a denial has to stop it before a request goes out.
  site().clearRequests();
  ui::testing::tap(location);
  settle();
  EXPECT_FALSE(location->isSelected());
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_USER_SETTING").empty());
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_EQ(alerts_->alerts().back().title, "无法获取位置");
}

// A device whose owner keeps positions from every app refuses as a denial does; one not yet asked lets it pass.
TEST_F(HVSettingsScreensTest, TheLocationSwitchIsRefusedOnARestrictedDeviceAndPassesBeforeAsking) {
  logInDemoMember(site(), 2);
  const auto device = std::make_shared<TestLocationDevice>();
  // The lambda shares ownership of the device, so the restrict() call further down acts on the
  // same device that the factory draws its providers from.
  hv::kit::TSLLocationManager::setProviderFactory([device] { return device->makeProvider(); });
  ASSERT_NE(openSettings(), nullptr);
  auto* location = switches()[3];
  ui::testing::tap(location);
  settle();
  ASSERT_FALSE(location->isSelected());
  ui::testing::tap(location);
  settle();
  EXPECT_TRUE(location->isSelected()) << "not yet asked";
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_USER_SETTING").size(), 2u);

  device->restrict();
  // The switch is on here, so this tap only turns it off. Requests are cleared and alerts counted
  // after it, so that the checks below measure just the attempt to turn it on again.
  ui::testing::tap(location);
  settle();
  site().clearRequests();
  const auto alertsBefore = alerts_->alerts().size();
  ui::testing::tap(location);
  settle();
  EXPECT_FALSE(location->isSelected());
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_USER_SETTING").empty());
  ASSERT_EQ(alerts_->alerts().size(), alertsBefore + 1);
  EXPECT_EQ(alerts_->alerts().back().title, "无法获取位置");
}

// The two notice switches cross-fade their faces over 0.3 s; the value is stored at the tap. The sound switch
// flips at once.
TEST_F(HVSettingsScreensTest, NoticeSwitchesFlipWithTheirFade) {
  logInDemoMember(site(), 2);
  ASSERT_NE(openSettings(), nullptr);
  const auto all = switches();
  // The cross-fade puts an image view inside the button while it runs. Finding none means that no
  // fade is going on, which is also how the sound switch is checked at the end.
  const auto fading = [](ui::Button* button) { return ui::testing::findView<ui::ImageView>(button); };
  for (std::size_t i : {0u, 1u}) {
    ui::testing::tap(all[i]);
    // The selected state changes with the tap itself and does not wait for the fade.
    EXPECT_FALSE(all[i]->isSelected());
    auto* face = fading(all[i]);
    ASSERT_NE(face, nullptr) << i;
    EXPECT_TRUE(ui::Animation::isAnimating(*face));
    // 0.15 s is half of the 0.3 s fade, so the alpha must lie strictly between 0 and 1. The
    // further 0.16 s brings the total to 0.31 s, just past the end.
    ui::testing::advanceTime(0.15);
    EXPECT_GT(face->alpha(), 0.0);
    EXPECT_LT(face->alpha(), 1.0);
    ui::testing::advanceTime(0.16);
    settle();
    EXPECT_EQ(fading(all[i]), nullptr) << "the old face is gone once the fade is over";
  }
  EXPECT_EQ(stored("messageRemind"), "0");
  EXPECT_EQ(stored("AtRemind"), "0");
  ui::testing::tap(all[2]);
  EXPECT_EQ(fading(all[2]), nullptr);
}

TEST_F(HVSettingsScreensTest, ClearingEmptiesThePictureAndReplyCachesThenSaysSo) {
  logInDemoMember(site(), 2);
  const auto images = hv::HVPaths::cachesDirectory() / "images";
  std::filesystem::create_directories(images);
  // One picture file and one reply under the key "board" give the first clearing something to
  // remove in both caches.
  std::ofstream(images / "a") << "picture";
  const boost::json::object reply{{"rs", 1}};
  hv::HVCache::saveCacheWithData(&reply, 1, "board");
  ASSERT_NE(openSettings(), nullptr);
  // The same steps run twice: the first round finds content and reports success, the second finds
  // the caches already empty and says that instead.
  for (const char* expected : {"清除成功", "缓存已清空"}) {
    ui::testing::tap(ui::testing::findViewWithText(topBody(), "清除缓存"));
    ASSERT_TRUE(alerts_->answer("确定"));
    settle();
    EXPECT_EQ(alerts_->alerts().back().title, expected);
    ui::testing::advanceTime(1.1);
  }
  EXPECT_FALSE(std::filesystem::exists(images / "a"));
  EXPECT_EQ(hv::HVCache::getCacheWidthDataType(1, "board"), std::nullopt);
  // The question is still asked when nothing is left to clear, and it can be declined.
  ui::testing::tap(ui::testing::findViewWithText(topBody(), "清除缓存"));
  ASSERT_TRUE(alerts_->answer("取消"));
}

TEST_F(HVSettingsScreensTest, ClearingTakesTheKeptClipsButThoseADraftOrAnUnsentMessageNeeds) {
  logInDemoMember(site(), 2);
  const std::filesystem::path folder = hv::HVAudioHelper::mp3FileDirectory();
  // Writes a tiny file and returns its full path. Only the file's existence matters here, not
  // whether it could be played.
  const auto clip = [&](const std::string& name) {
    std::ofstream(folder / name) << "ID3";
    return (folder / name).string();
  };
  // No draft or message refers to these three, so clearing has to take them whatever their form: a
  // numbered name, a 32-character name and one that ends in .mp3.d.
  const auto sent = clip("audio_1.mp3");
  const auto fetched = clip(std::string(32, 'a') + ".mp3");
  const auto part = clip(std::string(32, 'b') + ".mp3.d");
  hv::HVPublishDraftModel draft;
  draft.act = "new";
  // The draft holds the full path of its clip, and saving it is what protects the file from being
  // cleared.
  draft.mp3File = clip("audio_2.mp3");
  ASSERT_TRUE(hv::HVDraftDBHelper::saveDraftBoxWith(draft));
  auto unsent = std::make_shared<hv::HVMsgModel>();
  unsent->fromUid = "3";
  unsent->type = boost::json::value("audio");
  // An unsent message keeps its clip's path as its content, with "audio" as the type. It is saved
  // in the table of uid 2, the member logged in here.
  unsent->content = boost::json::value(clip("audio_3.mp3"));
  unsent->time = boost::json::value("1700000000000");
  auto& messages = hv::HVMsgDBHelper::sharedInstance();
  ASSERT_TRUE(messages.createMsgTableWithUserId("2"));
  ASSERT_TRUE(messages.saveMsgWithUserId("2", {unsent}));

  ASSERT_NE(openSettings(), nullptr);
  ui::testing::tap(ui::testing::findViewWithText(topBody(), "清除缓存"));
  ASSERT_TRUE(alerts_->answer("确定"));
  settle();
  EXPECT_EQ(alerts_->alerts().back().title, "清除成功");
  // These checks and the two after them belong together: clearing that removed the whole folder
  // would pass the first, and clearing that skipped the folder would pass the others.
  for (const auto& gone : {sent, fetched, part}) EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  EXPECT_TRUE(std::filesystem::exists(*draft.mp3File));
  EXPECT_TRUE(std::filesystem::exists(hv::textOf(&*unsent->content)));
}

TEST_F(HVSettingsScreensTest, ThePasswordChangeChecksLocallyThenMakesTheOldTokenFailAndSurvivesARestart) {
  ASSERT_TRUE(logInAs(kXiaoMing)->rs);
  settle();
  const auto oldToken = stored("token").value_or("");
  // Old, new and repeated password, then the expected message key; nullptr means accepted. The old
  // and new ones are compared first: a/a/b gives alert three although its new and repeated
  // passwords differ too, while a/b/c gets past that comparison and gives alert four.
  const std::tuple<const char*, const char*, const char*, const char*> refusals[] = {
      {"", "", "", "change_code_alert_three"},
      {"a", "a", "b", "change_code_alert_three"},
      {"a", "b", "c", "change_code_alert_four"},
      {"a", "", "", nullptr},
  };
  for (const auto& [o, n, r, key] : refusals) {
    // A std::string cannot be built from a null pointer, so null becomes an empty string on both
    // sides before they are compared.
    const char* refusal = hv::HVChangePassWordComponentView::checkInfoIsOK(o, n, r);
    EXPECT_EQ(std::string(refusal ? refusal : ""), std::string(key ? key : "")) << o << "/" << n << "/" << r;
  }

  hv::HVNavigationHelper::HVNavigationHelperPushToChangeUserPassWordWithConmentModel(nullptr, nullptr);
  settle();
  ASSERT_NE(top<hv::HVChangePassWordComponentView>(), nullptr);
  std::vector<std::string> posts;
  hv::HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
      this, [&posts](const hv::HVNotification& n) { posts.push_back(n.object.value_or("")); });
  type(0, "wrong");
  // The characters &, =, + and % have a meaning in form encoding. If they were not escaped on the
  // way, the site would keep another password than the one typed, and the login near the end would
  // fail.
  type(1, "n&e=w+%1");
  type(2, "n&e=w+%1");
  ui::testing::tap(ui::testing::findViewWithText(topBody(), "保存"));
  settle();
  EXPECT_EQ(alerts_->alerts().back().message, "原密码错误");
  // A refused change must leave the session as it was, so the member is still logged in with the
  // old token.
  EXPECT_EQ(stored("token"), oldToken);

  closeAlerts();
  // Only the old password is typed again; the new one and its repeat are still in the fields of
  // the same screen.
  type(0, kDemoPassword);
  ui::testing::tap(ui::testing::findViewWithText(topBody(), "保存"));
  settle();
  EXPECT_EQ(top<hv::HVChangePassWordComponentView>(), nullptr);
  // Exactly one post over both attempts, so the refused one announced nothing.
  EXPECT_EQ(posts, std::vector<std::string>{"login"});
  EXPECT_EQ(stored("passWord"), "n&e=w+%1");
  const auto newToken = stored("token").value_or("");
  EXPECT_NE(newToken, oldToken);
  EXPECT_TRUE(site().db().query("SELECT 1 FROM sessions WHERE token = ?", {oldToken}).empty())
      << "the old token no longer works";
  hv::HVUserData::sharedInstance().reloadFromFile();
  EXPECT_EQ(stored("token"), newToken);
  // This request is made after the reload from file, so it shows that the stored new token is one
  // the site accepts.
  EXPECT_TRUE(hv::HVUserCentService("2").getUserCentData()->rs);
  EXPECT_TRUE(logInAs(kXiaoMing, "n&e=w+%1")->rs);
  EXPECT_FALSE(logInAs(kXiaoMing, kDemoPassword)->rs);
  // The observer writes into the local vector posts through a reference, so it has to be gone
  // before that vector is.
  hv::HVNotificationCenter::removeObserver(this);
}

TEST_F(HVSettingsScreensTest, AboutRowsComeFromTheSiteSettingsAndMailAndCallGoToTheOpener) {
  // Empties the list of opened addresses, so that the comparison below sees only what this test
  // opens.
  ui::Application::shared().resetForTesting();
  ASSERT_NE(openSettings(), nullptr);
  ui::testing::tap(ui::testing::findViewWithText(topBody(), "关于"));
  settle();
  auto* about = top<hv::HVAboutComponentView>();
  ASSERT_NE(about, nullptr);
  std::vector<std::string> names;
  for (const auto& row : about->aboutArray()) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"简介", "QQ群", "邮箱", "电话", "网站", "新浪微博"}))
      << "an empty value gives no row";
  auto* table = ui::testing::findView<ui::TableView>(about);
  // The index path is section 0 and a row of the list above: 2 is the mail row, 3 the phone row
  // and 4 the site row.
  about->didSelectRowAtIndexPath(*table, {0, 2});
  about->didSelectRowAtIndexPath(*table, {0, 3});
  // The phone row asks first; the tel: address reaches the opener only after this answer.
  ASSERT_TRUE(alerts_->answer("呼叫"));
  about->didSelectRowAtIndexPath(*table, {0, 4});
  EXPECT_EQ(ui::Application::shared().openedURLs(),
            (std::vector<std::string>{"mailto:service@holvan.example", "tel:010-12345678"}));
  // The site row opens a web screen inside the app, which is why the opener's list holds just two
  // addresses. The assertion comes first because topRoute() is dereferenced next.
  ASSERT_EQ(topRouteName(), "HVWebViewController");
  EXPECT_EQ(topRoute<hv::route::WebView>()->url, site().baseUrl())
      << "the site the client was started against, not the build's port";
}

// Under the icon the footer names nothing in a store build; a test build shows the site's download code there
// and says to scan it.
TEST_F(HVSettingsScreensTest, TheAboutFooterShowsTheDownloadCodeOnlyInATestBuild) {
  for (const bool testBuild : {false, true}) {
    SCOPED_TRACE(testBuild);
    hv::HVBuildSettings::setTestBuildForTesting(testBuild);
    site().clearRequests();
    hv::HVNavigationHelper::HVNavigationHelperPushToAbout(nullptr);
    settle();
    auto* about = top<hv::HVAboutComponentView>();
    ASSERT_NE(about, nullptr);
    auto* label = about->appLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), ui::Rect(0, 190, ui::Screen::main().bounds().width(), 21));
    EXPECT_EQ(label->text(), testBuild ? "扫描二维码下载" : "");
    // The icon has no accessor used here, so it is found as an image view under the label's own
    // parent.
    auto* icon = ui::testing::findView<ui::ImageView>(label->superview());
    ASSERT_NE(icon, nullptr);
    if (testBuild) {
      // The code is fetched from the site, so the picture arrives some time after the screen opens
      // and has to be waited for.
      EXPECT_TRUE(pumpUntil([&] { return !icon->image().isNull(); }));
      EXPECT_EQ(site().requestsTo("/web/download-qr.png").size(), 1u);
    } else {
      EXPECT_TRUE(site().requestsTo("/web/download-qr.png").empty());
    }
    nav_->popViewControllerAnimated(false);
    settle();
  }
  // nullopt takes back the forced value, so the last round's test build does not carry over into
  // other tests.
  hv::HVBuildSettings::setTestBuildForTesting(std::nullopt);
}

}  // namespace
}  // namespace hvtest
