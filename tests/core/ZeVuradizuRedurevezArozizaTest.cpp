#include "core/ZeVuradizuRedurevezAroziza.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/VIDAZ_Data.h"

#include "support/HelperProcess.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>

namespace hv {
namespace {

constexpr std::string_view kEndpoint = "/count_query/ferrun/feedback.do";

// A fresh process that installs the reporter under the fixture's folders and then dies of
// `crash`: a signal number, or "exception" for an exception nothing catches.
int crashInHelper(const std::string& crash, const std::string& serverVersion = "") {
  const auto root = HVPaths::libraryDirectory().parent_path();
  return hvtest::waitForProcess(hvtest::startHelperProcess(
      "Crash", {{"HV_HELPER_ROOT", root.string()}, {"HV_HELPER_CRASH", crash}, {"HV_HELPER_VERSION", serverVersion}}));
}

TEST(DISABLED_HelperProcess, Crash) {
  const auto root = hvtest::helperSetting("HV_HELPER_ROOT");
  if (root.empty()) GTEST_SKIP();
  HVPaths::setRootForTesting(root);
  if (const auto version = hvtest::helperSetting("HV_HELPER_VERSION"); !version.empty()) {
    VIDAZ_Data::sharedVIDAZ_Data().setServerVersionPHP(version);
  }
  ZeVuradizuRedurevezAroziza::setDefaultHandlerWithProjectType("10");
  const auto crash = hvtest::helperSetting("HV_HELPER_CRASH");
  if (crash == "exception") {
    // Thrown on a thread of its own, where nothing catches it.
    std::thread([] { throw std::runtime_error("磁盘已满 & more"); }).join();
  } else {
    std::raise(std::stoi(crash));
  }
  std::_Exit(7);
}

std::string field(const forumsite::RecordedRequest& request, const std::string& key) {
  const auto found = request.fields.find(key);
  return found == request.fields.end() ? "<missing>" : found->second;
}

class CrashReporterTest : public hvtest::SiteTest {};

TEST_F(CrashReporterTest, AFatalSignalLeavesOneReportThatTheNextStartPostsOnce) {
  const int status = crashInHelper(std::to_string(SIGSEGV), "2.4.1");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  ASSERT_TRUE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
  EXPECT_TRUE(site().requestsTo(kEndpoint).empty());

  EXPECT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  const auto& post = posts.front();
  EXPECT_EQ(post.method, "POST");
  const auto holvan = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const std::string mainInfo = field(post, "mainInfo");
  EXPECT_TRUE(mainInfo.starts_with(textOf(holvan.if_contains("holvanRequestDominUrl")) + " | holvan-2.4.1 | {")) << mainInfo;
  EXPECT_NE(mainInfo.find("\"UncaughtExceptionHandlerSignalKey\" : 11"), std::string::npos) << mainInfo;
  EXPECT_NE(mainInfo.find("UncaughtExceptionHandlerAddressesKey"), std::string::npos);
  EXPECT_TRUE(field(post, "stackTraceInfo").starts_with("[")) << field(post, "stackTraceInfo");
  EXPECT_EQ(field(post, "platType"), "5");
  EXPECT_EQ(field(post, "userId"), "");
  EXPECT_EQ(field(post, "projectType"), "10");
  EXPECT_EQ(field(post, "appKey"), "Hq7bDemoSite2");
  EXPECT_EQ(field(post, "projectVersion"), textOf(holvan.if_contains("projectVersion")));
  EXPECT_NE(field(post, "phoneSystemVersion"), "");
  EXPECT_NE(field(post, "phoneType"), "");
  // The fields arrive in the endpoint's order.
  std::size_t last = 0;
  for (const char* key : {"mainInfo=", "&stackTraceInfo=", "&platType=", "&appName=", "&appVersion=", "&appKey=",
                          "&userId=", "&projectType=", "&projectVersion=", "&phoneSystemVersion=", "&phoneType="}) {
    const auto at = post.body.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GE(at, last) << key;
    last = at;
  }
}

TEST_F(CrashReporterTest, AnUncaughtExceptionIsReportedWithItsTypeAndReason) {
  const int status = crashInHelper("exception");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  ASSERT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_TRUE(field(posts[0], "mainInfo").ends_with(" | holvan-(null) | exception_name:std::runtime_error reason:磁盘已满 & more"))
      << field(posts[0], "mainInfo");
}

TEST_F(CrashReporterTest, ABrokenPipeIsNotACrash) {
  const int status = crashInHelper(std::to_string(SIGPIPE));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_FALSE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
}

TEST_F(CrashReporterTest, AReportWaitsWhileTheEndpointIsDownAndUnreadableOnesAreDropped) {
  ASSERT_TRUE(WIFSIGNALED(crashInHelper(std::to_string(SIGBUS))));
  forumsite::Injection down;
  down.dropConnection = true;
  down.times = 1;
  site().inject(kEndpoint, down);
  EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  EXPECT_TRUE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
  EXPECT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());

  const auto before = site().requestsTo(kEndpoint).size();
  for (const std::string_view garbage : {"", "HVCRASH 1\n{not json\n", "something else\n{}\nx\nsignal 11\n"}) {
    HVAtomicFile::write(ZeVuradizuRedurevezAroziza::pendingReportFile(), garbage);
    EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport()) << garbage;
    EXPECT_FALSE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile())) << garbage;
  }
  EXPECT_EQ(site().requestsTo(kEndpoint).size(), before);
}

TEST_F(CrashReporterTest, AFailureTheAppCaughtIsSentAtOnceAndReportingStaysOn) {
  ZeVuradizuRedurevezAroziza::sendErrInforWithTitle(
      boost::json::object{{"try-catch-exception", "ParseError"}, {"reason", "bad layout"}}, {"frame 1", "frame 2"});
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(field(posts[0], "mainInfo").find("\"try-catch-exception\" : \"ParseError\""), std::string::npos);
  EXPECT_NE(field(posts[0], "stackTraceInfo").find("frame 2"), std::string::npos);
}

}  // namespace
}  // namespace hv
