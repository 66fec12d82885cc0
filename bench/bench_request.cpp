// A form POST round trip to the local site through the request layer, against a bare
// libcurl POST of the same form body to the same address, each on a fresh connection.
#include "ForumSite.h"
#include "RatioReporter.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/VIDAZ_Data.h"

#include <curl/curl.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kTopicList = 49;

struct Site {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hv-bench-site-" + std::to_string(::getpid()));
  forumsite::ForumSite site{dir};
  Site() {
    site.route("URL_SUFFIX_TOPICLIST", [](const forumsite::RecordedRequest&) {
      return boost::json::value{{"rs", 1}, {"has_next", 1}, {"list", boost::json::array{1, 2, 3}}};
    });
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

boost::json::object requestBody() {
  auto body = hv::HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["page"] = 1;
  body["pageSize"] = 20;
  body["boardId"] = "3";
  body["sortby"] = "all";
  return body;
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_RequestLayer(benchmark::State& state) {
  localSite();
  const auto body = requestBody();
  for (auto _ : state) {
    auto reply = hv::HVHttpRequest::requestURLWithPath(kTopicList, body, 30, 0);
    if (reply.empty()) state.SkipWithError("no reply");
    benchmark::DoNotOptimize(reply);
  }
}

void BM_BareCurl(benchmark::State& state) {
  localSite();
  const std::string address = *hv::VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kTopicList);
  std::string form;
  for (const auto& [key, value] : requestBody()) {
    if (!form.empty()) form += '&';
    form.append(key.data(), key.size());
    form += '=';
    form += *hv::HVHTTPDictionary::fieldText(value);
  }
  for (auto _ : state) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
    if (curl_easy_perform(curl.get()) != CURLE_OK) state.SkipWithError("no reply");
  }
}

BENCHMARK(BM_RequestLayer)->UseRealTime();
BENCHMARK(BM_BareCurl)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return hvbench::runWithRatios(argc, argv, {{"BM_RequestLayer/real_time", "BM_BareCurl/real_time"}}); }
