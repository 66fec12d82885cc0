// Peak heap while a reply becomes the services' map, for the costliest replies the limits let
// through: as many empty maps as the value bound allows, and the decoded-size limit filled
// with short texts, each at the ordinary and the large limits. Counters give the peak beyond the
// reply's own text, which both sides hold, per reply byte and as a ratio to a bare parse of the
// same text, measured in the same run.
#include <atomic>
#include <boost/json.hpp>
#include <cstdlib>
#include <new>
#include <string>

#include "RatioReporter.h"
#include "core/HVHttpTransport.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocated(std::size_t bytes) {
  const std::size_t now = liveBytes += bytes;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

// The block size rides in front of each block so delete knows what to take off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t bytes) {
  auto* block = static_cast<char*>(std::malloc(bytes + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = bytes;
  noteAllocated(bytes);
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  auto* block = static_cast<char*>(pointer) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

// `[{},{},…]` with the most maps the value bound lets through: it counts each comma and bracket.
std::string emptyMaps(std::size_t values) {
  std::string text = "{\"list\":[{}";
  for (std::size_t counted = 4; counted + 2 <= values; counted += 2) text += ",{}";
  return text + "]}";
}

// The size limit filled with the most texts the value bound lets through.
std::string texts(const hv::HVReplyLimits& limits) {
  const std::size_t itemBytes = limits.maxBytes / (limits.maxValues - 4) + 1;
  std::string item(itemBytes, 'x');
  item.front() = '"';
  item[itemBytes - 2] = '"';
  item.back() = ',';
  std::string text = "{\"list\":[";
  while (text.size() + item.size() + 2 < limits.maxBytes) text += item;
  text.back() = ']';
  return text + "}";
}

std::size_t peakOf(const std::function<void()>& work) {
  const std::size_t before = liveBytes.load();
  peakBytes = before;
  work();
  return peakBytes.load() - before;
}

void measure(benchmark::State& state, const std::string& text, const hv::HVReplyLimits& limits, bool bare) {
  // Held as the transport hands it over, made before the count starts like the bare side's text:
  // converted on each call, the copy would cost more than the parse.
  const hv::HVHttpTransport::Reply reply = text;
  std::size_t peak = 0;
  for (auto _ : state) {
    peak = peakOf([&] {
      if (bare) {
        benchmark::DoNotOptimize(boost::json::parse(text));
      } else {
        auto map = hv::HVHttpTransport::replyMap(reply, limits);
        if (!map.contains("list")) state.SkipWithError("the reply was refused");
        benchmark::DoNotOptimize(map);
      }
    });
  }
  state.counters["reply_MiB"] = static_cast<double>(text.size()) / (1 << 20);
  state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(text.size());
}

constexpr hv::HVReplyLimits kOrdinary{};
constexpr std::int32_t kBoardListCode = 45;

const std::string& ordinaryMaps() {
  static const std::string text = emptyMaps(kOrdinary.maxValues);
  return text;
}
const std::string& largeMaps() {
  static const std::string text = emptyMaps(hv::HVReplyLimits::forRequestCode(kBoardListCode).maxValues);
  return text;
}
const std::string& ordinaryTexts() {
  static const std::string text = texts(kOrdinary);
  return text;
}
const std::string& largeTexts() {
  static const std::string text = texts(hv::HVReplyLimits::forRequestCode(kBoardListCode));
  return text;
}

void BM_Layer_OrdinaryMaps(benchmark::State& s) { measure(s, ordinaryMaps(), kOrdinary, false); }
void BM_Bare_OrdinaryMaps(benchmark::State& s) { measure(s, ordinaryMaps(), kOrdinary, true); }
void BM_Layer_OrdinaryTexts(benchmark::State& s) { measure(s, ordinaryTexts(), kOrdinary, false); }
void BM_Bare_OrdinaryTexts(benchmark::State& s) { measure(s, ordinaryTexts(), kOrdinary, true); }
void BM_Layer_LargeMaps(benchmark::State& s) {
  measure(s, largeMaps(), hv::HVReplyLimits::forRequestCode(kBoardListCode), false);
}
void BM_Bare_LargeMaps(benchmark::State& s) {
  measure(s, largeMaps(), hv::HVReplyLimits::forRequestCode(kBoardListCode), true);
}
void BM_Layer_LargeTexts(benchmark::State& s) {
  measure(s, largeTexts(), hv::HVReplyLimits::forRequestCode(kBoardListCode), false);
}
void BM_Bare_LargeTexts(benchmark::State& s) {
  measure(s, largeTexts(), hv::HVReplyLimits::forRequestCode(kBoardListCode), true);
}

BENCHMARK(BM_Layer_OrdinaryMaps);
BENCHMARK(BM_Bare_OrdinaryMaps);
BENCHMARK(BM_Layer_OrdinaryTexts);
BENCHMARK(BM_Bare_OrdinaryTexts);
BENCHMARK(BM_Layer_LargeMaps);
BENCHMARK(BM_Bare_LargeMaps);
BENCHMARK(BM_Layer_LargeTexts);
BENCHMARK(BM_Bare_LargeTexts);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_Layer_OrdinaryMaps", "BM_Bare_OrdinaryMaps"},
                                 {"BM_Layer_OrdinaryTexts", "BM_Bare_OrdinaryTexts"},
                                 {"BM_Layer_LargeMaps", "BM_Bare_LargeMaps"},
                                 {"BM_Layer_LargeTexts", "BM_Bare_LargeTexts"}});
}
