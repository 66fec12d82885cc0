#pragma once
// Console output plus lines per pair of benchmarks: how many times slower the first is than
// the second, from the same run, in wall time and in the calling thread's CPU time. Over
// repetitions each side counts its median run, so one stall of a shared machine does not decide.
#include <benchmark/benchmark.h>

#include <algorithm>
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
        nanosPerIteration_[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        cpuNanosPerIteration_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
        if (const auto peak = run.counters.find("peak_MiB"); peak != run.counters.end()) {
          peakMiB_[run.benchmark_name()].push_back(peak->second.value);
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  struct Ratio {
    std::string ours, bare;
    double wall = 0, cpu = 0;
  };
  // Each pair whose both sides ran: the median wall and CPU times of the first over the second's.
  std::vector<Ratio> ratios() const {
    std::vector<Ratio> found;
    for (const auto& [ours, bare] : pairs_) {
      const double wallBare = median(nanosPerIteration_, bare);
      const double cpuBare = median(cpuNanosPerIteration_, bare);
      const double wallOurs = median(nanosPerIteration_, ours);
      if (wallBare <= 0 || wallOurs <= 0) continue;
      found.push_back({ours, bare, wallOurs / wallBare, cpuBare > 0 ? median(cpuNanosPerIteration_, ours) / cpuBare : 0});
    }
    return found;
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [ours, bare] : pairs_) {
      const double wallBare = median(nanosPerIteration_, bare);
      if (wallBare <= 0) continue;
      std::printf("ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(), median(nanosPerIteration_, ours) / wallBare);
      if (const double peakBare = median(peakMiB_, bare); peakBare > 0) {
        std::printf("peak memory ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(),
                    median(peakMiB_, ours) / peakBare);
      }
      if (const double cpuBare = median(cpuNanosPerIteration_, bare); cpuBare > 0) {
        std::printf("cpu ratio %s / %s = %.2f\n", ours.c_str(), bare.c_str(),
                    median(cpuNanosPerIteration_, ours) / cpuBare);
      }
    }
  }

 private:
  using Samples = std::map<std::string, std::vector<double>>;

  // 0 when the benchmark did not run.
  static double median(const Samples& samples, const std::string& name) {
    const auto found = samples.find(name);
    if (found == samples.end() || found->second.empty()) return 0;
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  }

  std::vector<std::pair<std::string, std::string>> pairs_;
  Samples nanosPerIteration_;
  Samples cpuNanosPerIteration_;
  Samples peakMiB_;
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
