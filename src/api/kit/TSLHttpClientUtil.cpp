/*
 * Builds the kit's requests, sends them and reduces each outcome to one text. An ad POST passes
 * through two layers: TSLADHttpClientUtil puts in the ad fields, then TSLHttpClientUtil takes out
 * the time-out entries, adds the common fields, checks the address and sends the form.
 * getRequestWithUrl gathers the ad and common fields too but only returns an address. A failure is
 * an ordinary return value, so callers must compare with kkResponseConnectionFail before they read
 * the text as a reply.
 */
#include "api/kit/TSLHttpClientUtil.h"

#include "api/kit/TSLKitDevice.h"
#include "api/kit/TSLKitSettings.h"
#include "core/HVGlobal.h"
#include "core/HVHttpTransport.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "core/TSLLocationManager.h"

namespace hv {
namespace {

// An absent value writes no key, and an entry the caller already put under that key stays.
void setText(boost::json::object& params, std::string_view key, const std::optional<std::string>& value) {
  if (value) params[key] = *value;
}

// Gives none when the settings file could not be read, the key is missing or its value is not
// text; a number is not converted.
std::optional<std::string> stationText(const std::optional<boost::json::value>& station, std::string_view key) {
  const auto* value = station ? hv_getObjectForKey(*station, key) : nullptr;
  return value && value->is_string() ? std::optional<std::string>(value->get_string()) : std::nullopt;
}

// A caller's time-out entry, removed from the fields; whole seconds.
double takeTimeOut(boost::json::object& params, std::string_view key, double fallback) {
  const auto* value = params.if_contains(key);
  if (!value) return fallback;
  // The number is read before the erase, because value points into params and is invalid
  // afterwards.
  const auto seconds = integerOf(value);
  params.erase(key);
  // Zero and negative entries fall back to the kit's setting, yet are removed from the fields all
  // the same.
  return seconds > 0 ? static_cast<double>(seconds) : fallback;
}

std::string replyText(const HVHttpTransport::Exchange& exchange) {
  // A 200 with an empty body is not a failure here: it gives an empty text, which callers have to
  // handle apart from the failure text.
  if (!exchange.body || exchange.status != 200) return std::string(kkResponseConnectionFail);
  return *exchange.body;
}

bool isWebAddress(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

void TSLHttpClientUtil::addCommonParams(boost::json::object& params) {
  const auto& device = TSLKitDevice::shared();
  const std::string deviceId = device.deviceId();
  setText(params, "appName", HVPackageInfo::displayName());
  setText(params, "packageName", HVPackageInfo::bundleIdentifier());
  params["imsi"] = deviceId;
  params["imei"] = deviceId;
  params["platType"] = "5";
  params["sdkType"] = "";
  params["sdkVersion"] = "10309";
  const auto station = HVResources::readJson("Station-Setting.json");
  setText(params, "forumKey", stationText(station, "ForumKey"));
  setText(params, "forumId", stationText(station, "ForumId"));
}

std::string TSLHttpClientUtil::queryWithParams(const boost::json::object& params) {
  std::string query;
  for (const auto& [key, value] : params) {
    // A value that yields no text still sends its key, as "key=".
    const auto text = textIfPresent(&value);
    query += std::string(key) + '=' + stringByURLEncodingStringParameter(text.value_or("")) + '&';
  }
  return query;
}

std::string TSLHttpClientUtil::doPostRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                                    std::optional<boost::json::object> params) {
  boost::json::object fields = params ? std::move(*params) : boost::json::object();
  const auto& settings = TSLKitSettings::shared();
  // Both entries must be taken out before the form is sent, or they would reach the server as
  // fields. The socket entry sets the idle limit and the connection entry the limit of the
  // request.
  const double idle = takeTimeOut(fields, kkAPISocketTimeout, settings.idleTimeOut());
  const double timeOut = takeTimeOut(fields, kkAPIConnectionTimeout, settings.requestTimeOut());
  addCommonParams(fields);
  const std::string address = stringByAddingAddressEscapes(baseUrl + url);
  // With an empty base the address would be just "clientapi/m/getAd.do"; it has no scheme, so the
  // call fails here without touching the network.
  if (!isWebAddress(address)) return std::string(kkResponseConnectionFail);
  return replyText(HVHttpTransport::exchangeForm(address, fields, timeOut, idle));
}

std::string TSLHttpClientUtil::doPostRequestWithUrl(const std::string& address) {
  const std::string escaped = stringByAddingAddressEscapes(address);
  if (!isWebAddress(escaped)) return std::string(kkResponseConnectionFail);
  const auto& settings = TSLKitSettings::shared();
  return replyText(HVHttpTransport::exchangeGet(escaped, settings.requestTimeOut(), settings.idleTimeOut()));
}

void TSLADHttpClientUtil::addAdParams(boost::json::object& params, bool withCounters) {
  const auto& device = TSLKitDevice::shared();
  params["im"] = device.deviceId();
  params["pt"] = "IPHONE_" + device.systemVersion();
  params["mc"] = "0";
  // A screen of 375 by 667 is sent as "375.000000x667.000000".
  params["ss"] = TSLKitDevice::fixed(device.screenWidth()) + "x" + TSLKitDevice::fixed(device.screenHeight());
  params["ua"] = device.model();
  params["zo"] = device.language();
  setText(params, "pn", HVPackageInfo::bundleIdentifier());
  params["nw"] = "";
  // Only a place already in the cache is used. Without one, both "jwd" and "lo" are left out.
  if (const auto place = TSLLocationManager::sharedInstance().getGeocoderCache()) {
    // Longitude comes first: lng 116.5 and lat 39.9 give "116.500000_39.900000".
    params["jwd"] = TSLKitDevice::fixed(place->lng) + "_" + TSLKitDevice::fixed(place->lat);
    if (withCounters ? !isEmpty(std::string_view(place->city)) : !place->city.empty()) params["lo"] = place->city;
  }
  params["net"] = "";
  params["versn"] = "8";
  if (!withCounters) return;
  const auto agent = HVUserDefaults::standardUserDefaults().stringForKey("Ad-User-Agent");
  // Unlike "nw" and "net", which are sent empty, the two counter fields are left out when they
  // have no value.
  if (agent && !isEmpty(std::string_view(*agent))) params["usa"] = *agent;
  const std::string openId = device.openId();
  if (!openId.empty()) params["ouid"] = openId;
}

std::string TSLADHttpClientUtil::doPostRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                                      std::optional<boost::json::object> params) {
  boost::json::object fields = params ? std::move(*params) : boost::json::object();
  // The ad fields go in after the caller's, so they replace entries of the same name, such as "im"
  // or "net".
  addAdParams(fields);
  return TSLHttpClientUtil::doPostRequestWithUrl(url, baseUrl, std::move(fields));
}

std::string TSLADHttpClientUtil::getRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                                   std::optional<boost::json::object> params) {
  boost::json::object fields = params ? std::move(*params) : boost::json::object();
  addAdParams(fields);
  // The common fields are added by hand here, since no request follows that would add them.
  TSLHttpClientUtil::addCommonParams(fields);
  return baseUrl + url + "?" + TSLHttpClientUtil::queryWithParams(fields);
}

}  // namespace hv
