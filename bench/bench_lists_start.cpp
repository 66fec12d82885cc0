// Cold start to content: a new process, from its start to the first drawn frame of board 2's topic list with
// its rows (the local site up, the list cached by an earlier run, pictures not waited for), against a new
// process of a bare Qt window, a bare libcurl fetch and parse of the same list and its titles drawn, in the same run.
// The client's process is a program of its own (lists_start_client) that links what the client's lists link and
// nothing of the site or the benchmark library. The two sides' starts take turns, so a change in the machine's
// load falls on both; each side counts its median start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "api/HVTopicListService.h"

extern char** environ;

namespace {

// Runs a program to its end; true when it exited 0.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

hvbench::LocalSite& site() {
  static hvbench::LocalSite local("lists-start");
  return local;
}

std::vector<std::string> clientArgs() {
  return {LISTS_START_CLIENT, site().site().baseUrl(), (site().root() / "client").string()};
}

void BM_ListColdStart(benchmark::State& state) {
  static const bool cached = run(clientArgs());  // the first start fills the cache
  if (!cached) state.SkipWithError("the client did not show the list");
  for (auto _ : state) {
    if (!run(clientArgs())) state.SkipWithError("the client did not show the list");
  }
}
// One start an iteration, many repetitions: a start is one sample, and a few starts alone swung the ratio by 2x.
constexpr int kStarts = 15;
BENCHMARK(BM_ListColdStart)->UseRealTime()->Iterations(1)->Repetitions(kStarts)->Unit(benchmark::kMillisecond);

void BM_BareColdStart(benchmark::State& state) {
  auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
  hvbench::LocalSite::useSite(site().site().baseUrl());
  const auto fields =
      hv::HVTopicListService("2", 20, "all", std::nullopt, std::nullopt, "0", false, true).requestTopicListWithPage(1);
  const std::vector<std::string> args{BARE_LIST_START, *table.stringWithRequestPath(49), hvbench::encodeForm(fields)};
  for (auto _ : state) {
    if (!run(args)) state.SkipWithError("no list");
  }
}
BENCHMARK(BM_BareColdStart)->UseRealTime()->Iterations(1)->Repetitions(kStarts)->Unit(benchmark::kMillisecond);

std::string runName(const char* benchmark) {
  return std::string(benchmark) + "/iterations:1/repeats:" + std::to_string(kStarts) + "/real_time";
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave.data());  // flags given later still win
  int count = static_cast<int>(args.size());
  return hvbench::runWithRatios(count, args.data(), {{runName("BM_ListColdStart"), runName("BM_BareColdStart")}});
}
