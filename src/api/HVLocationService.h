#pragma once
// Tells the forum where the member is.
#include <boost/json.hpp>

#include <string>

namespace hv {

class HVLocationService {
 public:
  // The reply is not used.
  void locationUserInfoWithLongitude(const std::string& longitude, const std::string& latitude,
                                     const std::string& location);
  boost::json::value requestLocationUserInfoWithLongitude(const std::string& longitude, const std::string& latitude,
                                                          const std::string& location);
};

}  // namespace hv
