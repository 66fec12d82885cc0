/*
 * Runs the app's check for a newer build against the local test site and watches what the user
 * would see and which addresses get opened. A check works through the global operation queue, so
 * the helper waits for the queue and then pumps UI events before a test reads the alert sink. The
 * site's app_builds table decides what is offered: tests alter it, empty it, or replace the
 * route's reply. The forced build kind and the opened URLs are shared by the whole process, so
 * they are put back around each test.
 */
#include <gtest/gtest.h>

#include "core/HVBuildSettings.h"
#include "app/HVUpDateAppHelp.h"
#include "core/HVOperationQueue.h"
#include "platform/Application.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {
namespace {

constexpr const char* kUpdatePath = "/picsdk/push/update.do";

class UpdateNoticeTest : public RoutedScreenTest {
 protected:
  void SetUp() override {
    RoutedScreenTest::SetUp();
    ui::Application::shared().resetForTesting();
    hv::HVBuildSettings::setTestBuildForTesting(true);
  }
  void TearDown() override {
    // Queued work ends and its events land while the forced build kind still holds; only then is
    // the override withdrawn with std::nullopt.
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
    hv::HVBuildSettings::setTestBuildForTesting(std::nullopt);
    ui::Application::shared().resetForTesting();
    RoutedScreenTest::TearDown();
  }
  // Runs one check and lets its answer land.
  void check(bool fromStart) {
    hv::HVUpDateAppHelp::sharedInstance().upDateAppFromStart(fromStart);
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
  }
  void offer(const std::string& link, int showDetail) {
    // There is no WHERE clause, so the link and detail flag change on all rows at once.
    site().db().run("UPDATE app_builds SET link = ?, show_detail = ?", {link, static_cast<std::int64_t>(showDetail)});
  }
  ui::testing::AlertSink alerts_;
};

TEST_F(UpdateNoticeTest, ATestBuildOffersTheSitesNewerBuildAndItsButtonOpensTheDownload) {
  check(true);
  ASSERT_EQ(site().requestsTo(kUpdatePath).size(), 1u);
  ASSERT_EQ(alerts_.alerts().size(), 1u);
  const auto& shown = alerts_.alerts()[0];
  EXPECT_EQ(shown.title, "发现新版本2.5.0");
  EXPECT_NE(shown.message.find("语音回复"), std::string::npos);
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"下次再说", "立即更新"}));
  ASSERT_TRUE(alerts_.answer("立即更新"));
  EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{site().baseUrl() + "/download"});

  check(false);
  ASSERT_TRUE(alerts_.answer("下次再说"));
  // The one URL is the download opened above; the list was not reset between the two checks.
  EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u) << "putting it off opens nothing";
  EXPECT_TRUE(alerts_.toasts().empty());
}

TEST_F(UpdateNoticeTest, WithoutDetailTheMessageIsEmptyAndOnlyWebAddressesOpen) {
  struct Row {
    std::string link;
    bool opens;
  };
  for (const Row& row : std::vector<Row>{{"http://127.0.0.1/b.apk", true},
                                         {"tel:10086", false},
                                         {"javascript:alert(1)", false},
                                         {"file:///etc/passwd", false},
                                         {"", false}}) {
    SCOPED_TRACE(row.link);
    // Clearing the opened URLs makes the count below 0 or 1 for this row alone.
    ui::Application::shared().resetForTesting();
    offer(row.link, 0);
    check(false);
    ASSERT_FALSE(alerts_.alerts().empty());
    EXPECT_EQ(alerts_.alerts().back().message, "");
    // Index 1 is the update button, the second in the order the first test checks.
    ASSERT_TRUE(alerts_.answer(1));
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), row.opens ? 1u : 0u);
  }
}

TEST_F(UpdateNoticeTest, ACurrentBuildIsSilentAtStartAndSaidSoFromSettings) {
  // With no builds listed there is nothing to offer: the check at start stays quiet, the one from
  // settings shows a toast for 1.0 second.
  site().db().run("DELETE FROM app_builds");
  check(true);
  EXPECT_TRUE(alerts_.toasts().empty());
  check(false);
  ASSERT_EQ(alerts_.toasts().size(), 1u);
  EXPECT_EQ(alerts_.toasts()[0], std::make_pair(std::string("已是最新版本"), 1.0));
  EXPECT_TRUE(alerts_.alerts().empty());
}

TEST_F(UpdateNoticeTest, AFailedCheckFromSettingsShowsItsErrorText) {
  // The reply carries its text in head.errInfo, and that text is what the toast must show.
  site().route(kUpdatePath, [](const forumsite::RecordedRequest&) {
    return boost::json::value{{"rs", 0}, {"head", {{"errCode", "9"}, {"errInfo", "更新服务维护中"}, {"alert", 1}}}};
  });
  check(true);
  EXPECT_TRUE(alerts_.toasts().empty());
  check(false);
  ASSERT_EQ(alerts_.toasts().size(), 1u);
  EXPECT_EQ(alerts_.toasts()[0].first, "更新服务维护中");
}

TEST_F(UpdateNoticeTest, OtherBuildsNeverAsk) {
  // Overrides the true from SetUp. The empty request list shows the check stops before the network
  // instead of hiding an answer.
  hv::HVBuildSettings::setTestBuildForTesting(false);
  check(true);
  check(false);
  EXPECT_TRUE(site().requestsTo(kUpdatePath).empty());
  EXPECT_TRUE(alerts_.alerts().empty());
  EXPECT_TRUE(alerts_.toasts().empty());
}

}  // namespace
}  // namespace hvtest
