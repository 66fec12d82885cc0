// A form POST round trip to the local site through the request layer, against bare libcurl
// posting the same form body to the same address on one kept connection, as the layer does:
// once with a canned reply and once with the site's real topic list. Both ratios print, in
// wall time and in the calling thread's CPU time, as medians of repetitions run in random turns
// so that a shared machine's changing load falls on both sides alike.
#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ForumSite.h"
#include "RatioReporter.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/VIDAZ_Data.h"

namespace {

constexpr int kTopicList = 49;
constexpr const char* kCanned = R"({"rs":1,"has_next":1,"list":[1,2,3]})";

struct Site {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hv-bench-site-" + std::to_string(::getpid()));
  forumsite::ForumSite site{dir};
  Site() {
    site.start();
    hv::VIDAZ_Data::sharedVIDAZ_Data().setSiteBase(site.baseUrl());
  }
  ~Site() {
    site.stop();
    std::filesystem::remove_all(dir);
  }
};

Site& localSite() {
  static Site site;
  return site;
}

// The canned reply replaces the site's list while `canned` is set.
void serve(bool canned) {
  auto& site = localSite().site;
  site.clearInjections();
  if (canned) site.inject("URL_SUFFIX_TOPICLIST", {.body = kCanned});
}

boost::json::object requestBody() {
  auto body = hv::HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["page"] = 1;
  body["pageSize"] = 20;
  body["boardId"] = "2";
  body["sortby"] = "all";
  return body;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

void requestLayer(benchmark::State& state, bool canned) {
  serve(canned);
  const auto body = requestBody();
  for (auto _ : state) {
    auto reply = hv::HVHttpRequest::requestURLWithPath(kTopicList, body, 30, 0);
    if (!reply.contains("list")) state.SkipWithError("no list in the reply");
    benchmark::DoNotOptimize(reply);
  }
}

void bareCurl(benchmark::State& state, bool canned) {
  serve(canned);
  const std::string address = *hv::VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kTopicList);
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string form;
  for (const auto& [key, value] : requestBody()) {
    std::unique_ptr<char, decltype(&curl_free)> text(
        curl_easy_escape(curl.get(), hv::HVHTTPDictionary::fieldText(value)->c_str(), 0), curl_free);
    if (!form.empty()) form += '&';
    form.append(key.data(), key.size()) += '=';
    form += text.get();
  }
  std::string reply;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);  // as any threaded client must
  for (auto _ : state) {
    reply.clear();
    if (curl_easy_perform(curl.get()) != CURLE_OK || reply.find("\"list\"") == std::string::npos) {
      state.SkipWithError("no list in the reply");
    }
  }
}

void BM_RequestLayer_Canned(benchmark::State& state) { requestLayer(state, true); }
void BM_BareCurl_Canned(benchmark::State& state) { bareCurl(state, true); }
void BM_RequestLayer_TopicList(benchmark::State& state) { requestLayer(state, false); }
void BM_BareCurl_TopicList(benchmark::State& state) { bareCurl(state, false); }

constexpr int kRepetitions = 6;

BENCHMARK(BM_RequestLayer_Canned)->UseRealTime()->MinWarmUpTime(0.2)->Repetitions(kRepetitions);
BENCHMARK(BM_BareCurl_Canned)->UseRealTime()->MinWarmUpTime(0.2)->Repetitions(kRepetitions);
BENCHMARK(BM_RequestLayer_TopicList)->UseRealTime()->MinWarmUpTime(0.2)->Repetitions(kRepetitions);
BENCHMARK(BM_BareCurl_TopicList)->UseRealTime()->MinWarmUpTime(0.2)->Repetitions(kRepetitions);

std::string runName(const char* benchmark) {
  return std::string(benchmark) + "/min_warmup_time:0.200/repeats:" + std::to_string(kRepetitions) + "/real_time";
}

}  // namespace

int main(int argc, char** argv) {
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave.data());  // flags given later still win
  int count = static_cast<int>(args.size());
  return hvbench::runWithRatios(count, args.data(),
                                {{runName("BM_RequestLayer_Canned"), runName("BM_BareCurl_Canned")},
                                 {runName("BM_RequestLayer_TopicList"), runName("BM_BareCurl_TopicList")}});
}
