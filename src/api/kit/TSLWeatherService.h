#pragma once
// The weather service's requests: each a synchronous form POST through the kit's client, answering the reply
// text or "connection_fail".
#include <optional>
#include <string>

namespace hv {

class TSLWeatherService {
 public:
  // The service picks the place.
  static std::string weatherRequest();
  static std::string weatherRequestWithPlace(int place, const std::string& cityName);
  static std::string weatherRequestWithCityName(const std::optional<std::string>& cityName, float lng, float lat);
  static std::string cityRequestWithCityName(const std::string& cityName);
};

}  // namespace hv
