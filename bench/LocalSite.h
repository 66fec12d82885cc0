#pragma once
// The local forum site in the benchmark's process, with the app's folders in a temporary root and the request
// table pointed at it; and a bare libcurl form POST, the baseline a reply's bytes are fetched with.
#include <curl/curl.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string>

#include "ClientSession.h"
#include "ForumSite.h"
#include "api/HVUserSettingSource.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"
#include "core/VIDAZ_Data.h"
#include "platform/QtMainThread.h"

namespace hvbench {

inline std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// A form body as the request layer sends it.
inline std::string encodeForm(const boost::json::object& fields) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string form;
  for (const auto& [key, value] : fields) {
    const auto text = hv::HVHTTPDictionary::fieldText(value);
    if (!text) continue;
    std::unique_ptr<char, decltype(&curl_free)> escaped(curl_easy_escape(curl.get(), text->c_str(), 0), curl_free);
    if (!form.empty()) form += '&';
    form.append(key.data(), key.size()) += '=';
    form += escaped.get();
  }
  return form;
}

// One form POST with libcurl alone; the reply's bytes, empty on failure.
inline std::string postForm(const std::string& address, const boost::json::object& fields) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  const std::string form = encodeForm(fields);
  std::string reply;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collectReply);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
  return curl_easy_perform(curl.get()) == CURLE_OK ? reply : std::string();
}

class LocalSite {
 public:
  explicit LocalSite(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / ("hv-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    hv::HVPaths::setRootForTesting(root_ / "app");
    hv::MainThread::setInstance(&mainThread_);
    hv::HVUserSettingSource::install();
    site_ = std::make_unique<forumsite::ForumSite>(root_ / "site");
    site_->start();
    useSite(site_->baseUrl());
  }

  // Every service the client asks, the kit's too, at the site: nothing leaves the machine.
  static void useSite(const std::string& base) {
    auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
    table.setSiteBase(base);
    table.setServiceBase(base);
    table.setPlatformBase(base);
    table.setWeChatBase(base);
    auto& kit = hv::TSLKitSettings::shared();
    kit.setAdBaseUrl(base + "/");
    kit.setWeatherBaseUrl(base + "/dp/");
    kit.setGeocoderUrls(base + "/geocoder/v2/", base + "/maps/api/geocode/json");
  }
  ~LocalSite() {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    site_->stop();
    hv::MainThread::setInstance(nullptr);
    std::filesystem::remove_all(root_);
  }
  LocalSite(const LocalSite&) = delete;
  LocalSite& operator=(const LocalSite&) = delete;

  forumsite::ForumSite& site() { return *site_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  ui::QtMainThread mainThread_;
  std::unique_ptr<forumsite::ForumSite> site_;
};

}  // namespace hvbench
