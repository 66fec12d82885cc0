// Turning reply bytes into a map and the model envelope, against a bare parse of the same bytes.
#include "RatioReporter.h"

#include "api/HVBaseModel.h"
#include "core/HVHttpTransport.h"

#include <boost/json.hpp>

namespace {

// A topic-list page of 20 rows, as the site sends it.
std::string replyBytes() {
  boost::json::array list;
  for (int i = 0; i < 20; ++i) {
    // Ids run from 1000 to 1019, while replies and hits grow with the row, so the numbers vary in
    // length as well as value.
    list.push_back({{"topic_id", 1000 + i},
                    {"title", "周末一起去爬山吗？第" + std::to_string(i) + "帖"},
                    {"user_nick_name", "山里人"},
                    {"replies", i * 3},
                    {"hits", i * 17},
                    {"last_reply_date", "1765432109000"},
                    {"summary", std::string(120, 'x')},
                    {"imageList", boost::json::array{"http://127.0.0.1:8870/img/a.jpg"}}});
  }
  return boost::json::serialize(boost::json::object{
      {"rs", 1}, {"has_next", 1}, {"head", {{"errCode", ""}, {"errInfo", ""}, {"alert", 0}, {"version", "2.4.0"}}},
      {"list", list}});
}

void BM_EnvelopeParse(benchmark::State& state) {
  // Serialized once, outside the loop, so building the reply is not timed.
  const auto bytes = replyBytes();
  for (auto _ : state) {
    // Held in a named value because the model is filled through a pointer to it on the next lines.
    const boost::json::value reply = hv::HVHttpTransport::replyMap(bytes);
    // A new model for each pass, so no fields carry over and its construction and destruction
    // count in the time.
    hv::HVBaseModel model;
    model.parseBaseDateWithDic(&reply);
    benchmark::DoNotOptimize(model.rs);
  }
}

void BM_BareParse(benchmark::State& state) {
  const auto bytes = replyBytes();
  for (auto _ : state) {
    auto value = boost::json::parse(bytes);
    benchmark::DoNotOptimize(value);
  }
}

BENCHMARK(BM_EnvelopeParse);
BENCHMARK(BM_BareParse);

}  // namespace

// Neither benchmark uses UseRealTime, so the names take no suffix.
int main(int argc, char** argv) { return hvbench::runWithRatios(argc, argv, {{"BM_EnvelopeParse", "BM_BareParse"}}); }
