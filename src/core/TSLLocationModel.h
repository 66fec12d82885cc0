#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hv {

// A place the first geocoder lists near a position.
struct TSLLocationPOIModel {
  std::string addr;
  std::string name;
  double lng = 0;
  double lat = 0;
};

// A position fix with its reverse-geocoded address, as the location kit reports it.
struct TSLLocationModel {
  double lng = 0;
  double lat = 0;
  std::string city{};
  std::string simpleAddress{};  // city, district and street joined
  std::string status{};         // the geocoder's own: "0" is the first one's success
  std::string formattedAddress{};
  std::string business{};
  std::string district{};
  std::string province{};
  std::string street{};
  std::string streetNumber{};
  // Empty when the first geocoder lists none; absent from the second one's answers.
  std::optional<std::vector<TSLLocationPOIModel>> locationPOIArray{};
};

}  // namespace hv
