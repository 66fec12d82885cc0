// The two reverse geocoders the location kit asks: a few known places, answered in each one's own form.
#include <cmath>
#include <cstdlib>

#include "ForumSite.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// Checked by baidu only; google answers without looking at a key.
constexpr const char* kGeocoderKey = "qW3rTz8YpLm2NcV6bXs9KdJh";

struct Place {
  double lat, lng;
  const char *province, *city, *district, *street, *number, *business, *poi;
};

// The places lie much farther apart than placeNear's window, so at most one can match and their
// order does not matter. In the first two, province and city are equal, a case fullAddress
// handles.
constexpr Place kPlaces[] = {
    {31.230416, 121.473701, "上海市", "上海市", "黄浦区", "人民大道", "200号", "人民广场", "上海博物馆"},
    {39.904200, 116.407400, "北京市", "北京市", "东城区", "东长安街", "1号", "王府井", "北京饭店"},
    {30.274100, 120.155100, "浙江省", "杭州市", "西湖区", "湖滨路", "3号", "湖滨", "西湖音乐喷泉"},
};

// "lat,lng" of the query entry; nothing when it does not read as two numbers.
std::optional<std::pair<double, double>> position(const RecordedRequest& request, const std::string& name) {
  const auto params = queryParams(request.query);
  const auto it = params.find(name);
  if (it == params.end()) return std::nullopt;
  const std::string& text = it->second;
  char* end = nullptr;
  const double lat = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it reads no number. The comma must follow the latitude
  // directly, so "31.23 ,121.47" is rejected.
  if (end == text.c_str() || *end != ',') return std::nullopt;
  const char* rest = end + 1;
  const double lng = std::strtod(rest, &end);
  // Only an unreadable longitude fails here; text after it is ignored, so "31.23,121.47abc" still
  // gives 31.23 and 121.47. Ranges are not checked.
  if (end == rest) return std::nullopt;
  return std::pair{lat, lng};
}

// The known place within about 2 km.
const Place* placeNear(double lat, double lng) {
  for (const auto& place : kPlaces) {
    // A box in degrees, not a circle: 0.02 is about 2.2 km of latitude, but near Shanghai about
    // 1.9 km of longitude. A difference of exactly 0.02 does not count.
    if (std::abs(place.lat - lat) < 0.02 && std::abs(place.lng - lng) < 0.02) return &place;
  }
  return nullptr;
}

// Names the city once when it equals the province: 上海市黄浦区人民大道200号, but 浙江省杭州市西湖区湖滨路3号. The
// std::string makes the comparison go by text; two const char pointers would be compared by
// address.
std::string fullAddress(const Place& place) {
  return std::string(place.province) + (std::string(place.province) == place.city ? "" : place.city) + place.district +
         place.street + place.number;
}

// Checks the key first, then the position, then the place. A wrong key gives status 101 and an
// unreadable position status 2, while an unknown place is still a success with status 0.
json::value baidu(const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto key = params.find("ak");
  if (key == params.end() || key->second != kGeocoderKey) {
    return json::object{{"status", 101}, {"message", "AK参数不存在"}};
  }
  const auto at = position(request, "location");
  if (!at) return json::object{{"status", 2}, {"message", "Request Parameter Error"}};
  const auto* place = placeNear(at->first, at->second);
  // Echoes the coordinates asked for, not those of the place found, so it can be filled in before
  // the outcome is known.
  json::object result{{"location", json::object{{"lng", at->second}, {"lat", at->first}}}};
  if (!place) {
    // Outside the known places the keys stay present with empty values, except street_number,
    // which is left out.
    result["formatted_address"] = "";
    result["business"] = "";
    result["addressComponent"] = json::object{{"city", ""}, {"district", ""}, {"province", ""}, {"street", ""}};
    result["pois"] = json::array{};
    return json::object{{"status", 0}, {"result", std::move(result)}};
  }
  result["formatted_address"] = fullAddress(*place);
  result["business"] = place->business;
  result["addressComponent"] = json::object{{"city", place->city},
                                            {"district", place->district},
                                            {"province", place->province},
                                            {"street", place->street},
                                            {"street_number", place->number}};
  // Here x is the longitude and y the latitude, taken from the place itself and not from the
  // request.
  result["pois"] = json::array{json::object{{"addr", std::string(place->street) + place->number},
                                            {"name", place->poi},
                                            {"point", json::object{{"x", place->lng}, {"y", place->lat}}}}};
  return json::object{{"status", 0}, {"result", std::move(result)}};
}

// An unreadable position and an unknown place get the same ZERO_RESULTS answer. Unlike baidu, a
// match returns the place's own coordinates.
json::value google(const RecordedRequest& request) {
  const auto at = position(request, "latlng");
  const auto* place = at ? placeNear(at->first, at->second) : nullptr;
  if (!place) return json::object{{"status", "ZERO_RESULTS"}, {"results", json::array{}}};
  const auto part = [](const char* name) { return json::object{{"long_name", name}, {"short_name", name}}; };
  // The components run from street to province. The house number appears only in
  // formatted_address, and a city equal to its province is listed twice.
  json::object first{{"formatted_address", std::string("中国") + fullAddress(*place)},
                     {"address_components", json::array{part(place->street), part(place->district), part(place->city),
                                                        part(place->province)}},
                     {"geometry", json::object{{"location", json::object{{"lat", place->lat}, {"lng", place->lng}}}}}};
  return json::object{{"status", "OK"}, {"results", json::array{std::move(first)}}};
}

}  // namespace

// Both handlers work from the request and the constant table alone, so they are registered without
// capturing the site.
void registerKitLocationHandlers(ForumSite& site) {
  site.route("/geocoder/v2/", baidu);
  site.route("/maps/api/geocode/json", google);
}

}  // namespace forumsite
