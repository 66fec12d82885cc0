/*
 * Tests the crash reporter by letting a child process die and then looking at what it left on disk
 * and what a later send posts. The child is this same program running the disabled helper test,
 * which installs the reporter and crashes in the way its environment asks for. The parent reads
 * the wait status, calls sendPendingReport as a next start would, and inspects the request that
 * the test site recorded. A pending report goes away once it is posted or found unreadable, and
 * stays when the post fails.
 */
#include "core/ZeVuradizuRedurevezAroziza.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/VIDAZ_Data.h"

#include "support/HelperProcess.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sys/mman.h>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>

namespace hv {
namespace {

constexpr std::string_view kEndpoint = "/count_query/ferrun/feedback.do";

// A fresh process that installs the reporter under the fixture's folders and then dies of
// `crash`: a signal number, "exception" for an exception nothing catches, "faulting-what" for
// one whose reason faults while the report is built, or "worker-overflow" for a queue thread
// that overflows its stack. Nothing when it is still running after 60 s.
std::optional<int> crashInHelperWithin(const std::string& crash, hvtest::Environment environment = {}) {
  // The child gets the folder above this process's library folder as its root, so both processes
  // resolve the same pending report file.
  const auto root = HVPaths::libraryDirectory().parent_path();
  environment.insert(environment.end(), {{"HV_HELPER_ROOT", root.string()}, {"HV_HELPER_CRASH", crash}});
  // The value is a raw wait status, to be read with WIFSIGNALED and its relatives. The time bound
  // turns a crash handler that hangs into an empty result instead of a stuck test run.
  return hvtest::waitForProcessWithin(hvtest::startHelperProcess("Crash", environment), std::chrono::seconds(60));
}

// A timeout becomes -1, which on Linux satisfies neither WIFSIGNALED nor WIFEXITED, so the
// caller's first assertion fails.
int crashInHelper(const std::string& crash, const std::string& serverVersion = "") {
  return crashInHelperWithin(crash, {{"HV_HELPER_VERSION", serverVersion}}).value_or(-1);
}

// An exception whose reason faults: a real access to a page that allows none.
struct FaultingReason : std::exception {
  const char* what() const noexcept override {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // The read is volatile so that the compiler cannot drop it. It raises SIGSEGV, so the return
    // is never reached.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(*static_cast<volatile char*>(page)));
  }
};

// Depths start at 0 and grow, so -1 is never met. Because the variable is volatile the compiler
// must assume that it could be, and cannot treat the recursion as endless.
volatile int overflowStop = -1;

// Deep enough to overflow any stack; the volatile frame keeps each call a real frame.
int deeper(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == overflowStop) return frame[0];
  // The addition after the call keeps it from being a tail call, which could become a loop that
  // uses no extra stack.
  return deeper(depth + 1) + frame[0];
}

// Overflows the stack of a queue worker rather than that of the thread that installed the
// reporter. Alternate signal stacks belong to single threads, so a handler can run here only if
// the worker has one of its own.
class OverflowOperation : public HVOperation {
 public:
  void main() override { (void)deeper(0); }
};

// Meant to run only as the child: the DISABLED_ prefix keeps it out of ordinary runs, and without
// HV_HELPER_ROOT it skips even when disabled tests are turned on.
TEST(DISABLED_HelperProcess, Crash) {
  const auto root = hvtest::helperSetting("HV_HELPER_ROOT");
  if (root.empty()) GTEST_SKIP();
  HVPaths::setRootForTesting(root);
  // An empty version is left unset, which the report then shows as "(null)".
  if (const auto version = hvtest::helperSetting("HV_HELPER_VERSION"); !version.empty()) {
    VIDAZ_Data::sharedVIDAZ_Data().setServerVersionPHP(version);
  }
  // Comes after the root and the version, so both are in place for any crash from here on.
  ZeVuradizuRedurevezAroziza::setDefaultHandlerWithProjectType("10");
  const auto crash = hvtest::helperSetting("HV_HELPER_CRASH");
  if (crash == "exception") {
    // Thrown on a thread of its own, where nothing catches it.
    std::thread([] { throw std::runtime_error("磁盘已满 & more"); }).join();
  } else if (crash == "faulting-what") {
    std::thread([] { throw FaultingReason(); }).join();
  } else if (crash == "worker-overflow") {
    HVOperationQueue::GlobalQueue().addOperation(std::make_shared<OverflowOperation>());
    // Holds this thread until the worker overflows; otherwise the exit below could end the process
    // first.
    HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  } else {
    std::raise(std::stoi(crash));
  }
  // Reached only when the crash did not end the process, as with SIGPIPE. The code 7 differs from
  // the 0 and 1 that a finished test run returns.
  std::_Exit(7);
}

// A missing field gives a visible marker, so the check for an empty userId can tell an absent
// field from an empty one.
std::string field(const forumsite::RecordedRequest& request, const std::string& key) {
  const auto found = request.fields.find(key);
  return found == request.fields.end() ? "<missing>" : found->second;
}

class CrashReporterTest : public hvtest::SiteTest {};

TEST_F(CrashReporterTest, AFatalSignalLeavesOneReportThatTheNextStartPostsOnce) {
  const int status = crashInHelper(std::to_string(SIGSEGV), "2.4.1");
  ASSERT_TRUE(WIFSIGNALED(status));
  // Writing the report must not swallow the signal: the process still dies of the original one.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  ASSERT_TRUE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
  // The dying process only writes to disk; posting is left to the next start.
  EXPECT_TRUE(site().requestsTo(kEndpoint).empty());

  EXPECT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  // The first call used up the report, so this one finds nothing, returns false and adds no
  // request.
  EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  const auto& post = posts.front();
  EXPECT_EQ(post.method, "POST");
  const auto holvan = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const std::string mainInfo = field(post, "mainInfo");
  // Three parts joined by bars: the request domain, the server version and the crash details as
  // JSON. The version is the one set in the child, so it travelled with the crash.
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
    // Each search starts at the front of the body, so the positions must rise from key to key. The
    // leading & ties a match to the start of a field.
    const auto at = post.body.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GE(at, last) << key;
    last = at;
  }
}

TEST_F(CrashReporterTest, AnUncaughtExceptionIsReportedWithItsTypeAndReason) {
  const int status = crashInHelper("exception");
  ASSERT_TRUE(WIFSIGNALED(status));
  // An exception that leaves a thread function ends in std::terminate, which aborts, hence
  // SIGABRT.
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  ASSERT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  // The reason must arrive whole: an unescaped & in the form body would cut the field off before
  // "more".
  EXPECT_TRUE(field(posts[0], "mainInfo").ends_with(" | holvan-(null) | exception_name:std::runtime_error reason:磁盘已满 & more"))
      << field(posts[0], "mainInfo");
}

TEST_F(CrashReporterTest, AFaultWhileTheReportIsBuiltEndsTheProcessAtOnce) {
  // The reporter asks the exception for its reason, which faults inside the reporter itself. That
  // second fault must end the process rather than start another report or wait on the first.
  const auto status = crashInHelperWithin("faulting-what");
  ASSERT_TRUE(status) << "the crashing process froze";
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
}

TEST_F(CrashReporterTest, AQueueThreadThatOverflowsItsStackLeavesAReport) {
  // The address checker gives every thread an alternate stack of its own; without it the
  // reporter's are the only ones.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Appended after existing options, so those are kept and this one wins over an earlier setting
  // of the same name.
  const std::string options = (asan && *asan ? std::string(asan) + ":" : "") + "use_sigaltstack=0";
  const auto status = crashInHelperWithin("worker-overflow", {{"ASAN_OPTIONS", options}});
  ASSERT_TRUE(status) << "the crashing process froze";
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGSEGV);

  ASSERT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(field(posts[0], "mainInfo").find("\"UncaughtExceptionHandlerSignalKey\" : 11"), std::string::npos);
  // Five frames, all in the recursing function of this program, named at this launch.
  const auto stack = parseJson(field(posts[0], "stackTraceInfo"));
  ASSERT_TRUE(stack && stack->is_array()) << field(posts[0], "stackTraceInfo");
  ASSERT_EQ(stack->as_array().size(), 5u);
  const auto program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  for (const auto& frame : stack->as_array()) {
    // A frame is given as the program's name plus an offset into it. Such an offset holds from
    // launch to launch, while absolute addresses move with address randomization.
    EXPECT_NE(textOf(&frame).find(program + "(+0x"), std::string::npos) << textOf(&frame);
  }
}

TEST_F(CrashReporterTest, ABrokenPipeIsNotACrash) {
  // By default SIGPIPE kills a process. Exit code 7 shows that raise returned and the helper ran
  // on to its end.
  const int status = crashInHelper(std::to_string(SIGPIPE));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_FALSE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
}

TEST_F(CrashReporterTest, AReportWaitsWhileTheEndpointIsDownAndUnreadableOnesAreDropped) {
  ASSERT_TRUE(WIFSIGNALED(crashInHelper(std::to_string(SIGBUS))));
  forumsite::Injection down;
  down.dropConnection = true;
  // Only one connection is dropped: the first send fails and must keep the file, and the second
  // delivers the same report.
  down.times = 1;
  site().inject(kEndpoint, down);
  EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport());
  EXPECT_TRUE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile()));
  EXPECT_TRUE(ZeVuradizuRedurevezAroziza::sendPendingReport());

  // Counted after the good report has gone, so any growth would come from the unreadable files
  // below.
  const auto before = site().requestsTo(kEndpoint).size();
  // An empty file, the right header over broken JSON, and a wrong header. Each is deleted without
  // a post; if kept, it would fail again at every start.
  for (const std::string_view garbage : {"", "HVCRASH 1\n{not json\n", "something else\n{}\nx\nsignal 11\n"}) {
    HVAtomicFile::write(ZeVuradizuRedurevezAroziza::pendingReportFile(), garbage);
    EXPECT_FALSE(ZeVuradizuRedurevezAroziza::sendPendingReport()) << garbage;
    EXPECT_FALSE(std::filesystem::exists(ZeVuradizuRedurevezAroziza::pendingReportFile())) << garbage;
  }
  EXPECT_EQ(site().requestsTo(kEndpoint).size(), before);
}

TEST_F(CrashReporterTest, AFailureTheAppCaughtIsSentAtOnceAndReportingStaysOn) {
  // Needs no child and no pending file: this call posts before it returns, with the details in
  // mainInfo and the frames in stackTraceInfo.
  ZeVuradizuRedurevezAroziza::sendErrInforWithTitle(
      boost::json::object{{"try-catch-exception", "ParseError"}, {"reason", "bad layout"}}, {"frame 1", "frame 2"});
  const auto posts = site().requestsTo(kEndpoint);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(field(posts[0], "mainInfo").find("\"try-catch-exception\" : \"ParseError\""), std::string::npos);
  EXPECT_NE(field(posts[0], "stackTraceInfo").find("frame 2"), std::string::npos);
}

}  // namespace
}  // namespace hv
