#pragma once
// Console output plus lines per pair of benchmarks: how many times slower the first is than
// the second, from the same run, in wall time and in the calling thread's CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hvbench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
      : ConsoleReporter(OO_None), pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        nanosPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
        cpuNanosPerIteration_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        if (const auto peak = run.counters.find("peak_MiB"); peak != run.counters.end()) {
          peakMiB_[run.benchmark_name()] = peak->second.value;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [ours, bare] : pairs_) {
      const auto a = nanosPerIteration_.find(ours);
      const auto b = nanosPerIteration_.find(bare);
      if (a == nanosPerIteration_.end() || b == nanosPerIteration_.end() || b->second <= 0) continue;
      std::printf("ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), a->second / b->second);
      const double cpuBare = cpuNanosPerIteration_[bare];
      if (peakMiB_[bare] > 0) {
        std::printf("peak memory ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), peakMiB_[ours] / peakMiB_[bare]);
      }
      if (cpuBare > 0)
        std::printf("cpu ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), cpuNanosPerIteration_[ours] / cpuBare);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> nanosPerIteration_;
  std::map<std::string, double> cpuNanosPerIteration_;
  std::map<std::string, double> peakMiB_;
};

inline int runWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace hvbench
