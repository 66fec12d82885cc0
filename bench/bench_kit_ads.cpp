// A get-ad reply of 200 ads read into models, against a bare parse of the same bytes.
#include <boost/json.hpp>

#include "RatioReporter.h"
#include "api/kit/TSLADServiceHelper.h"

namespace {

// Builds the reply as one "polist" entry whose "list" holds all 200 ads, with fixed values so that
// both benchmarks read identical bytes.
std::string replyBytes() {
  boost::json::array list;
  for (int i = 0; i < 200; ++i) {
    const std::string id = std::to_string(i);
    // The remainders cycle "dt" through 1 to 17 and "gt" through 1 to 3, while "gid" is shared by
    // three neighbours. Ad 199 gets 13, 2 and 66, and group 66 has only two ads.
    list.push_back(
        {{"aid", 1000 + i},
         {"at", 1},
         {"dt", 1 + i % 17},
         {"gt", 1 + i % 3},
         {"gid", i / 3},
         {"tx", "霍尔凡夏季茶会报名中，第" + id + "期"},
         {"du", "http://127.0.0.1:8870/kit/page/land.html?from=ad&aid=" + id},
         {"pu", "http://127.0.0.1:8870/kit/ad/ad" + id + ".png"},
         {"tel", "400-820-8820"},
         {"de", "三十位会员的作品，十月在城东美术馆展出。"},
         {"adu", "http://127.0.0.1:8870/kit/page/web-list.html"},
         {"ratio", 2},
         {"tracks", boost::json::array{{{"delay", 0}, {"type", 1}, {"url", "http://127.0.0.1/t?ev=show"}},
                                       {{"delay", 3}, {"type", 2}, {"url", "http://127.0.0.1/t?ev=click"}}}}});
  }
  return boost::json::serialize(
      boost::json::object{{"rs", 1}, {"errcode", ""}, {"polist", boost::json::array{{{"list", list}}}}});
}

void BM_GetAdModels(benchmark::State& state) {
  const auto bytes = replyBytes();
  for (auto _ : state) {
    // The models are destroyed at the end of each pass, so freeing them is timed, as freeing the
    // parsed value is in BM_BareParse.
    auto ads = hv::TSLADServiceHelper::getAdListWithJson(bytes);
    benchmark::DoNotOptimize(ads);
  }
}

void BM_BareParse(benchmark::State& state) {
  const auto bytes = replyBytes();
  for (auto _ : state) {
    auto value = boost::json::parse(bytes);
    benchmark::DoNotOptimize(value);
  }
}

BENCHMARK(BM_GetAdModels);
BENCHMARK(BM_BareParse);

}  // namespace

// The names must match the registered ones exactly, without a suffix.
int main(int argc, char** argv) { return hvbench::runWithRatios(argc, argv, {{"BM_GetAdModels", "BM_BareParse"}}); }
