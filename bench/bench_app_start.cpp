// Process start to the client's first tab frame, and its peak memory once every tab was opened, against a bare
// Qt offscreen window with one Chinese label rendered to PNG (bare_label_window), in the same run. Each
// iteration starts a fresh process of the client (app_start_client, which links the client and nothing of the
// site or the benchmark library) against the local site, which this process serves; the client keeps its data
// folder between runs, so every measured start finds a cached configuration.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ForumSite.h"
#include "RatioReporter.h"

extern char** environ;

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;

std::filesystem::path workFolder() {
  static const auto folder = std::filesystem::temp_directory_path() / ("bench-app-start-" + std::to_string(::getpid()));
  return folder;
}

struct ChildRun {
  double seconds = 0;
  double peakMiB = 0;
};

ChildRun runChild(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ChildRun run{timer.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024.0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "child %s failed\n", argv[0]);
  return run;
}

forumsite::ForumSite& site() {
  static forumsite::ForumSite site(workFolder() / "site");
  static const bool started = (site.start(), true);
  (void)started;
  return site;
}

std::vector<std::string> clientArguments(bool everyTab) {
  return {HV_APP_START_CLIENT,
          site().baseUrl(),
          (workFolder() / "client").string(),
          (workFolder() / "client.png").string(),
          everyTab ? "tabs" : "first"};
}

void measure(benchmark::State& state, const std::vector<std::string>& arguments) {
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = runChild(arguments);
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peak_MiB"] = peak;
}

void BM_BareLabelWindowProcess(benchmark::State& state) {
  measure(state, {HV_BARE_WINDOW, (workFolder() / "bare.png").string()});
}

void BM_ClientFirstTabFrame(benchmark::State& state) {
  static const ChildRun warm = runChild(clientArguments(false));  // the configuration is cached from here on
  (void)warm;
  measure(state, clientArguments(false));
}

void BM_ClientEveryTabOpened(benchmark::State& state) { measure(state, clientArguments(true)); }

BENCHMARK(BM_BareLabelWindowProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFirstTabFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientEveryTabOpened)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// Names as the library reports them, with their fixed iteration counts.
constexpr const char* kBare = "BM_BareLabelWindowProcess/iterations:5/manual_time";

int main(int argc, char** argv) {
  std::filesystem::create_directories(workFolder());
  const int status = hvbench::runWithRatios(argc, argv,
                                            {{"BM_ClientFirstTabFrame/iterations:5/manual_time", kBare},
                                             {"BM_ClientEveryTabOpened/iterations:3/manual_time", kBare}});
  site().stop();
  std::filesystem::remove_all(workFolder());
  return status;
}
