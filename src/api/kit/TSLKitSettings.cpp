/*
 * Loads the kit's configuration on first use of the shared instance and hands out copies of its
 * texts. load() fills every field, putting an empty text or a default number where an entry is
 * missing or of another kind. The setters change single fields in memory only, until
 * resetForTesting() runs load() again. The fields have no lock, so set them before other threads
 * read them.
 */
#include "api/kit/TSLKitSettings.h"

#include "core/HVJson.h"
#include "core/HVResources.h"

namespace hv {
namespace {

// Unlike kitText(), this does not turn a number into text: an entry of 5 gives an empty string.
std::string textEntry(const boost::json::value* settings, std::string_view key) {
  const auto* value = hv_getObjectForKey(settings, key);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// An entry of 0 stays 0; the fallback serves only a missing or non-numeric one. An entry written
// as the integer 20 is read as 20.0.
double numberEntry(const boost::json::value* settings, std::string_view key, double fallback) {
  const auto* value = hv_getObjectForKey(settings, key);
  return value && value->is_number() ? value->to_number<double>() : fallback;
}

}  // namespace

TSLKitSettings& TSLKitSettings::shared() {
  static TSLKitSettings settings;
  return settings;
}

TSLKitSettings::TSLKitSettings() { load(); }

void TSLKitSettings::load() {
  const auto builtin = HVResources::readJson("Builtin-Settings.json");
  // Points into builtin, which must therefore live until the last lookup below.
  const boost::json::value* settings = builtin ? &*builtin : nullptr;
  adBase_ = textEntry(settings, "kitAdBase");
  weatherBase_ = textEntry(settings, "kitWeatherBase");
  baidu_ = textEntry(settings, "kitBaiduGeocoder");
  google_ = textEntry(settings, "kitGoogleGeocoder");
  key_ = textEntry(settings, "kitGeocoderKey");
  longitude_ = numberEntry(settings, "kitDemoLongitude", 0);
  latitude_ = numberEntry(settings, "kitDemoLatitude", 0);
  locationTimeOut_ = numberEntry(settings, "kitLocationTimeOut", 30);
  // These two do not come from the file. They are set again here, besides the header's initial
  // values, so that a reset also undoes setTimeOutsForTesting().
  requestTimeOut_ = 30;
  idleTimeOut_ = 120;
}

std::string TSLKitSettings::adBaseUrl() const { return adBase_; }
std::string TSLKitSettings::weatherBaseUrl() const { return weatherBase_; }
std::string TSLKitSettings::baiduGeocoderUrl() const { return baidu_; }
std::string TSLKitSettings::googleGeocoderUrl() const { return google_; }
std::string TSLKitSettings::geocoderKey() const { return key_; }
double TSLKitSettings::demoLongitude() const { return longitude_; }
double TSLKitSettings::demoLatitude() const { return latitude_; }
double TSLKitSettings::locationTimeOut() const { return locationTimeOut_; }
double TSLKitSettings::requestTimeOut() const { return requestTimeOut_; }
double TSLKitSettings::idleTimeOut() const { return idleTimeOut_; }

void TSLKitSettings::setAdBaseUrl(std::string base) { adBase_ = std::move(base); }
void TSLKitSettings::setWeatherBaseUrl(std::string base) { weatherBase_ = std::move(base); }
void TSLKitSettings::setGeocoderUrls(std::string baidu, std::string google) {
  baidu_ = std::move(baidu);
  google_ = std::move(google);
}
void TSLKitSettings::setGeocoderKey(std::string key) { key_ = std::move(key); }
void TSLKitSettings::setTimeOutsForTesting(double request, double idle) {
  requestTimeOut_ = request;
  idleTimeOut_ = idle;
}
void TSLKitSettings::setLocationTimeOutForTesting(double seconds) { locationTimeOut_ = seconds; }
void TSLKitSettings::resetForTesting() { load(); }

}  // namespace hv
