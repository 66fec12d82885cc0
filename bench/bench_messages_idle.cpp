// A minute idle on the conversation list with the heartbeat at the site's 60-s and 5-s periods, the clock in real
// time and the loop blocking as the app's does: the process's CPU time and context switches over the minute,
// against a bare Qt loop posting the heartbeat's form (code 116) by libcurl on a timer of the same period, in the
// same run. The process's figures (every thread, the in-process site's too) are printed after benchmark's own,
// whose CPU column is the main thread's alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "LiveProcess.h"
#include "LocalSite.h"
#include "RatioReporter.h"
#include "SiteDb.h"
#include "SiteMessages.h"
#include "api/HVServiceSupport.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVPublicViewController.h"
#include "messages/HVHeartHelper.h"
#include "messages/MessagesRegistration.h"
#include "platform/AnimationClock.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"

namespace {

constexpr std::int64_t kMe = 2;
constexpr int kIdleMs = 60'000;

// Context switches and CPU milliseconds of the whole process, every thread (the site's too) counted.
struct Usage {
  double switches = 0;
  double cpuMs = 0;
};

std::map<std::string, Usage>& usageByRun() {
  static std::map<std::string, Usage> usage;
  return usage;
}

Usage usageNow() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return {static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw), ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// The loop blocks until the minute is over, as the app's loop does between events.
void idleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The site runs as a process of its own, as a real one would: its threads (an HTTP server polls each kept
// connection while it waits for the next request) are not the client's.
class SiteProcess {
 public:
  SiteProcess()
      : root_(std::filesystem::temp_directory_path() / ("hv-bench-messages-idle-" + std::to_string(::getpid()))),
        port_(forumsite::liveprocess::freePort()) {
    std::filesystem::remove_all(root_);
    hv::HVPaths::setRootForTesting(root_ / "app");
    hv::MainThread::setInstance(&mainThread_);
    hv::HVUserSettingSource::install();
    site_ = forumsite::liveprocess::spawn({HV_FORUM_SITE, std::to_string(port_), (root_ / "site").string()});
    ready_ = forumsite::liveprocess::waitUntilAccepting(site_, port_);
    hvbench::LocalSite::useSite(baseUrl());
  }
  ~SiteProcess() {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    forumsite::liveprocess::end(site_);
    hv::MainThread::setInstance(nullptr);
    std::filesystem::remove_all(root_);
  }
  SiteProcess(const SiteProcess&) = delete;
  SiteProcess& operator=(const SiteProcess&) = delete;

  bool ready() const { return ready_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The site's own database, written beside the running site as its tests do.
  forumsite::SiteDb& db() {
    if (!db_) db_ = std::make_unique<forumsite::SiteDb>(root_ / "site" / "forum-site.sqlite");
    return *db_;
  }

 private:
  std::filesystem::path root_;
  int port_;
  ui::QtMainThread mainThread_;
  pid_t site_ = -1;
  bool ready_ = false;
  std::unique_ptr<forumsite::SiteDb> db_;
};

SiteProcess& site() {
  static SiteProcess process = [] {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    return SiteProcess();
  }();
  return process;
}

std::string runName(const char* benchmark, const std::string& period) {
  return std::string(benchmark) + "/" + period + "/iterations:1/manual_time";
}

void record(benchmark::State& state, const char* benchmark, const Usage& before) {
  const Usage after = usageNow();
  const Usage spent{after.switches - before.switches, after.cpuMs - before.cpuMs};
  state.counters["switches"] = spent.switches;
  state.counters["cpu_ms"] = spent.cpuMs;
  usageByRun()[runName(benchmark, std::to_string(state.range(0)))] = spent;
}

// Argument: the heartbeat period in milliseconds.
void BM_IdleConversationList(benchmark::State& state) {
  if (!site().ready()) {
    state.SkipWithError("the site did not start");
    return;
  }
  forumsite::logInClient(site().db(), kMe);
  forumsite::SiteMessages::seedConversations(site().db(), kMe, 20);
  forumsite::SiteMessages::setHeartPeriods(site().db(), std::to_string(state.range(0)), std::nullopt);
  static const bool registered = (hv::registerMessagesScreens(), true);
  (void)registered;
  ui::Window window;
  auto tabBar = std::make_shared<ui::TabBarController>();
  tabBar->setViewControllers({std::make_shared<ui::ViewController>()});
  auto nav = std::make_shared<ui::NavigationController>(tabBar);
  window.setRootViewController(nav);
  window.makeKeyAndVisible();
  hv::HVAppGlobals::shared().setWindow(&window);
  hv::HVAppGlobals::shared().setRoot(tabBar, nav);
  hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "messagelist";
  element->model->style = "flat";
  nav->pushViewController(std::make_shared<hv::HVPublicViewController>(element), false);
  ui::AnimationClock::shared().runInRealTime();
  auto& heart = hv::HVHeartHelper::sharedInstance();
  heart.startHeart();
  idleFor(10'000);  // the list's first load, its pictures and the first heartbeat, which sets the period
  for (auto _ : state) {
    const Usage before = usageNow();
    idleFor(kIdleMs);
    record(state, "BM_IdleConversationList", before);
    state.SetIterationTime(kIdleMs / 1000.0);
  }
  heart.resetForTesting();  // stops its timers; the next period starts afresh
  ui::AnimationClock::shared().runManually();
  nav->popViewControllerAnimated(false);
  ui::testing::pumpEvents();
  hv::HVAppGlobals::shared().resetForTesting();
}
BENCHMARK(BM_IdleConversationList)->Arg(60'000)->Arg(5'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Argument: the period in milliseconds.
void BM_BareHeartbeatLoop(benchmark::State& state) {
  site();
  const auto address = *hv::VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(116);
  const auto form = hv::HVServiceSupport::commonBody();
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] { benchmark::DoNotOptimize(hvbench::postForm(address, form)); });
  beat.start(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Usage before = usageNow();
    idleFor(kIdleMs);
    record(state, "BM_BareHeartbeatLoop", before);
    state.SetIterationTime(kIdleMs / 1000.0);
  }
}
BENCHMARK(BM_BareHeartbeatLoop)->Arg(60'000)->Arg(5'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const char* period : {"60000", "5000"}) {
    pairs.emplace_back(runName("BM_IdleConversationList", period), runName("BM_BareHeartbeatLoop", period));
  }
  const int code = hvbench::runWithRatios(argc, argv, pairs);
  const auto& runs = usageByRun();
  for (const auto& [ours, bare] : pairs) {
    const auto o = runs.find(ours);
    const auto b = runs.find(bare);
    if (o == runs.end() || b == runs.end()) continue;
    if (b->second.switches > 0) {
      std::printf("switches ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), o->second.switches / b->second.switches);
    }
    if (b->second.cpuMs > 0) {
      std::printf("process cpu ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), o->second.cpuMs / b->second.cpuMs);
    }
  }
  return code;
}
