#pragma once
#include <string>

namespace hv {

// A position fix with its reverse-geocoded address, as the location kit reports it.
struct TSLLocationModel {
  double lng = 0;
  double lat = 0;
  std::string city;
  std::string simpleAddress;
};

}  // namespace hv
