/*
 * Assembles the form fields of weather and city lookups and hands them to one POST helper. That
 * helper asks the kit settings for the base URL at each call, so no address is kept here and a
 * changed setting counts from the next request.
 */
#include "api/kit/TSLWeatherService.h"

#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLKitDevice.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVGlobal.h"

namespace hv {
namespace {

constexpr const char* kWeatherPath = "weather/getWeatherMsg";

std::string post(const char* path, std::optional<boost::json::object> fields) {
  return TSLHttpClientUtil::doPostRequestWithUrl(path, TSLKitSettings::shared().weatherBaseUrl(), std::move(fields));
}

}  // namespace

std::string TSLWeatherService::weatherRequest() { return post(kWeatherPath, std::nullopt); }

std::string TSLWeatherService::weatherRequestWithPlace(int place, const std::string& cityName) {
  boost::json::object fields{{"place", std::to_string(place)}, {"qs", "1"}};
  // An empty name leaves the key out, so the request then carries only the place number and "qs".
  if (!isEmpty(std::string_view(cityName))) fields["city"] = cityName;
  return post(kWeatherPath, std::move(fields));
}

std::string TSLWeatherService::weatherRequestWithCityName(const std::optional<std::string>& cityName, float lng,
                                                          float lat) {
  boost::json::object fields;
  // Only a missing name is left out here; one that is present but empty is still sent as an empty
  // "city".
  if (cityName) fields["city"] = *cityName;
  fields["qs"] = "1";
  fields["lat"] = TSLKitDevice::fixed(lat);
  fields["lng"] = TSLKitDevice::fixed(lng);
  return post(kWeatherPath, std::move(fields));
}

std::string TSLWeatherService::cityRequestWithCityName(const std::string& cityName) {
  return post("weather/citySuggestion.do", boost::json::object{{"cityName", cityName}});
}

}  // namespace hv
