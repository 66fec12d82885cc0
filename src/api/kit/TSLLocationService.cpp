/*
 * Turns a position into an address by asking up to two geocoders in turn, waiting for each reply
 * within the call. Each getter sends its request, lets saveLocationInfoCache() store the reply or
 * put an older one in its place, and parses what is left. Replies are stored as raw text, one
 * entry for each service, so a stored reply goes through the same parser as a fresh one.
 */
#include "api/kit/TSLLocationService.h"

#include <charconv>

#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLKitJson.h"
#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLLocationProvider.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"

namespace hv {
namespace {

using Parser = std::optional<TSLLocationModel> (*)(std::string_view);

std::string storeKey(int type) { return "tsl_location_" + std::to_string(type); }

// The type picks both the store key and the parser, so the two must stay paired: the text under
// "tsl_location_0" has the Baidu shape, the one under "tsl_location_1" the Google shape.
Parser parserFor(int type) {
  return type == 0 ? &TSLLocationServiceHelper::getBaiduLocationWithJson
                   : &TSLLocationServiceHelper::getGoogleLocationWithJson;
}

// The shortest text that reads back as the same number, in the C locale.
std::string degreesText(double value) {
  // The shortest form of a double needs at most 24 characters, so 32 are enough. A locale's
  // decimal comma would break the "lat,lng" pair in the request, which is why to_chars is used.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

// A missing key or another kind gives a shared empty object, so lookups can be chained without
// null checks. Otherwise the reference points into map and is valid only as long as map is.
const boost::json::object& objectAt(const boost::json::object& map, std::string_view key) {
  static const boost::json::object none;
  const auto* found = kitObject(map.if_contains(key));
  return found ? *found : none;
}

const boost::json::array& arrayAt(const boost::json::object& map, std::string_view key) {
  static const boost::json::array none;
  const auto* found = map.if_contains(key);
  return found && found->is_array() ? found->get_array() : none;
}

std::optional<boost::json::object> replyObject(std::string_view json) {
  auto parsed = parseJson(json);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(parsed->as_object());
}

void joinSimpleAddress(TSLLocationModel& model) { model.simpleAddress = model.city + model.district + model.street; }

}  // namespace

std::optional<TSLLocationModel> TSLLocationServiceHelper::getBaiduLocationWithJson(std::string_view json) {
  const auto reply = replyObject(json);
  if (!reply) return std::nullopt;
  TSLLocationModel model;
  // A status sent as a number is turned into text here, since geocode() compares it with the text
  // "0".
  model.status = kitText(*reply, "status");
  const auto& result = objectAt(*reply, "result");
  const auto& location = objectAt(result, "location");
  model.lng = kitDouble(location, "lng");
  model.lat = kitDouble(location, "lat");
  model.formattedAddress = kitText(result, "formatted_address");
  model.business = kitText(result, "business");
  const auto& parts = objectAt(result, "addressComponent");
  model.city = kitText(parts, "city");
  model.district = kitText(parts, "district");
  model.province = kitText(parts, "province");
  model.street = kitText(parts, "street");
  model.streetNumber = kitText(parts, "street_number");
  joinSimpleAddress(model);
  // Set even when no places follow, so a parsed Baidu reply has a list, if an empty one. The
  // Google parser does not touch this field.
  model.locationPOIArray.emplace();
  for (const auto& element : arrayAt(result, "pois")) {
    const auto* poi = kitObject(&element);
    if (!poi) continue;
    const auto& point = objectAt(*poi, "point");
    model.locationPOIArray->push_back(
        {kitText(*poi, "addr"), kitText(*poi, "name"), kitDouble(point, "x"), kitDouble(point, "y")});
  }
  return model;
}

std::optional<TSLLocationModel> TSLLocationServiceHelper::getGoogleLocationWithJson(std::string_view json) {
  const auto reply = replyObject(json);
  if (!reply) return std::nullopt;
  TSLLocationModel model;
  model.status = kitText(*reply, "status");
  const auto& results = arrayAt(*reply, "results");
  const auto* first = results.empty() ? nullptr : kitObject(&results.front());
  // A reply without results still gives a model, with just its status filled in.
  if (!first) return model;
  model.formattedAddress = kitText(*first, "formatted_address");
  const auto& parts = arrayAt(*first, "address_components");
  // The position in the list decides the field, and an index past the end gives an empty text: a
  // list of two entries fills street and district and leaves city and province empty.
  const auto part = [&parts](std::size_t index) {
    const auto* component = index < parts.size() ? kitObject(&parts[index]) : nullptr;
    return component ? kitText(*component, "long_name") : std::string();
  };
  model.street = part(0);
  model.district = part(1);
  model.city = part(2);
  model.province = part(3);
  joinSimpleAddress(model);
  const auto& location = objectAt(objectAt(*first, "geometry"), "location");
  // Near 116 degrees a float moves in steps of about 0.0000076 degrees, under a metre, which is
  // little beside the 1000 metres the stored reply is checked against.
  model.lat = static_cast<float>(kitDouble(location, "lat"));
  model.lng = static_cast<float>(kitDouble(location, "lng"));
  return model;
}

TSLLocationService::TSLLocationService(double lng, double lat) : lng_(lng), lat_(lat) {
  const auto& settings = TSLKitSettings::shared();
  baidu_ = settings.baiduGeocoderUrl();
  google_ = settings.googleGeocoderUrl();
  key_ = settings.geocoderKey();
}

std::string TSLLocationService::requestBaiduGeocoder() const {
  // Latitude goes first, the reverse of the constructor's order: lng 116.4 and lat 39.9 give
  // "location=39.9,116.4".
  return TSLHttpClientUtil::doPostRequestWithUrl(baidu_ + "?ak=" + key_ + "&location=" + degreesText(lat_) + "," +
                                                 degreesText(lng_) + "&output=json&pois=1");
}

std::string TSLLocationService::requestGoogleGeocoder() const {
  return TSLHttpClientUtil::doPostRequestWithUrl(google_ + "?latlng=" + degreesText(lat_) + "," + degreesText(lng_) +
                                                 "&sensor=false&language=zh-CN");
}

// text is both input and output: a reply that arrived stays as it is, a failed one is replaced by
// the stored reply or emptied, and the getters return nothing for an empty one.
void TSLLocationService::saveLocationInfoCache(std::optional<std::string>& text, int type) const {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  // A failed connection comes back as a text of its own, hence the comparison. Other text that is
  // not a JSON object, such as an HTML page, counts as a failure too.
  if (text && *text != kkResponseConnectionFail && replyObject(*text)) {
    defaults.setObject(boost::json::string(*text), storeKey(type));
    return;
  }
  text = defaults.stringForKey(storeKey(type));
  // The distance is taken from the coordinates inside the stored reply. One 0.005 degrees of
  // latitude away, about 556 metres, may stand in; one 0.01 degrees away, about 1112 metres, may
  // not.
  const auto stored = text ? parserFor(type)(*text) : std::nullopt;
  // An address of somewhere else is no answer for here.
  if (!stored || distanceBetween({stored->lng, stored->lat}, {lng_, lat_}) > kStoredReplyReach) text.reset();
}

std::optional<TSLLocationModel> TSLLocationService::getBaiduGeocoder() const {
  std::optional<std::string> text = requestBaiduGeocoder();
  saveLocationInfoCache(text, 0);
  return text ? TSLLocationServiceHelper::getBaiduLocationWithJson(*text) : std::nullopt;
}

std::optional<TSLLocationModel> TSLLocationService::getGoogleGeocoder() const {
  std::optional<std::string> text = requestGoogleGeocoder();
  saveLocationInfoCache(text, 1);
  return text ? TSLLocationServiceHelper::getGoogleLocationWithJson(*text) : std::nullopt;
}

std::optional<TSLLocationModel> TSLLocationService::getGeocoderCache() {
  auto& defaults = HVUserDefaults::standardUserDefaults();
  for (int type : {0, 1}) {
    // No distance is checked here, so the address may belong to an earlier position.
    if (const auto text = defaults.stringForKey(storeKey(type))) return parserFor(type)(*text);
  }
  return std::nullopt;
}

TSLLocationModel TSLLocationService::geocode() const {
  auto result = getBaiduGeocoder();
  // The second service is asked only when the first gives nothing or a status other than "0"; its
  // result is then taken whatever its status.
  if (!result || result->status != "0") result = getGoogleGeocoder();
  TSLLocationModel model = result.value_or(TSLLocationModel{});
  // The parsed coordinates are the geocoder's own and, from a stored reply, can be up to 1000
  // metres off, so the position asked for replaces them.
  model.lng = lng_;
  model.lat = lat_;
  return model;
}

}  // namespace hv
