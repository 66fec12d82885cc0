#pragma once
// Reverse geocoding of one position: the first geocoder, the second when the first gives no usable
// answer, each reply kept across runs so a failed request can stand on the last one nearby.
#include <optional>
#include <string>
#include <string_view>

#include "core/TSLLocationModel.h"

namespace hv {

class TSLLocationServiceHelper {
 public:
  // Nothing for a reply that is not a JSON object.
  static std::optional<TSLLocationModel> getBaiduLocationWithJson(std::string_view json);
  static std::optional<TSLLocationModel> getGoogleLocationWithJson(std::string_view json);
};

class TSLLocationService {
 public:
  static constexpr double kStoredReplyReach = 1000;  // metres

  // Takes the geocoders' addresses and key as they are now.
  TSLLocationService(double lng, double lat);

  std::string requestBaiduGeocoder() const;
  std::string requestGoogleGeocoder() const;
  std::optional<TSLLocationModel> getBaiduGeocoder() const;
  std::optional<TSLLocationModel> getGoogleGeocoder() const;
  // A reply that arrived is stored for its service (0 or 1); for one that did not, the stored reply
  // stands in when it lies within reach of this position, else nothing does.
  void saveLocationInfoCache(std::optional<std::string>& text, int type) const;
  // The stored address without any request: the first service's when stored, else the second's.
  static std::optional<TSLLocationModel> getGeocoderCache();

  // The address of this position, always with its coordinates, the address empty when none was had.
  TSLLocationModel geocode() const;

 private:
  double lng_, lat_;
  std::string baidu_, google_, key_;
};

}  // namespace hv
