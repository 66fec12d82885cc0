// The like of a list card: sent once on the shared queue, reported while the helper lives.
#include <gtest/gtest.h>

#include "core/HVOperationQueue.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/ScreenSiteTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "topics/HVTopicDetailFunctionHelper.h"

namespace {

class HVTopicDetailFunctionHelperTest : public hvtest::ScreenSiteTest {};

// The second send finds the topic already liked: its completion callback stays silent and only the
// end callback runs, so completed stays 1 while ended goes to 2.
TEST_F(HVTopicDetailFunctionHelperTest, ALikeIsSentOnceAndReportsItsOutcome) {
  hvtest::logInDemoMember(site(), 4);
  ui::testing::AlertSink sink;
  int completed = 0, ended = 0;
  // The returned helper has to stay in a variable until the reply is in, since dropping it
  // silences both callbacks.
  auto helper = hv::HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(
      "7", std::nullopt, "thread", [&](const hv::HVBaseModel&) { ++completed; }, [&] { ++ended; });
  EXPECT_TRUE(helper->isRunning());
  ASSERT_TRUE(pumpUntil([&] { return ended == 1; }));
  EXPECT_EQ(completed, 1);
  const auto sent = site().requestsTo("URL_SUFFIX_SUPPORT");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(hvtest::sentField(sent[0], "tid"), "7");
  EXPECT_EQ(hvtest::sentField(sent[0], "type"), "thread");
  EXPECT_TRUE(sink.toasts().empty());

  auto refused = hv::HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(
      "7", std::nullopt, "thread", [&](const hv::HVBaseModel&) { ++completed; }, [&] { ++ended; });
  ASSERT_TRUE(pumpUntil([&] { return ended == 2; }));
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(sink.toasts().size(), 1u);
  // Each recorded toast is a pair of its text and its duration in seconds.
  EXPECT_EQ(sink.toasts()[0], std::make_pair(std::string("您已经赞过了"), 1.0));
}

TEST_F(HVTopicDetailFunctionHelperTest, AHelperDroppedBeforeTheReplyForgetsIt) {
  int calls = 0;
  // The delay holds the reply back long enough for the reset to come first.
  site().inject("URL_SUFFIX_SUPPORT", {.delay = std::chrono::milliseconds(100)});
  auto helper = hv::HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(
      "7", std::nullopt, "thread", [&](const hv::HVBaseModel&) { ++calls; }, [&] { ++calls; });
  helper.reset();
  // A count of 0 proves something only once the reply could have been reported. So the test waits
  // for the request to reach the site, drains the shared queue, then runs the event loop for 30 ms
  // more under a condition that stays false.
  pumpUntil([&] { return site().requestsTo("URL_SUFFIX_SUPPORT").size() == 1; });
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  pumpUntil([] { return false; }, std::chrono::milliseconds(30));
  EXPECT_EQ(calls, 0);
}

}  // namespace
