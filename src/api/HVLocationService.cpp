/*
 * Sends the member's position to the server as three texts on top of the common request body. One
 * method returns the raw reply, the other wraps it for callers that need no answer.
 */
#include "api/HVLocationService.h"

#include "api/HVServiceSupport.h"

namespace hv {

namespace {
constexpr std::int32_t kLocationCode = 100;
}

void HVLocationService::locationUserInfoWithLongitude(const std::string& longitude, const std::string& latitude,
                                                      const std::string& location) {
  // The reply is dropped here, so a caller who must know of a refusal has to use the request
  // method.
  requestLocationUserInfoWithLongitude(longitude, latitude, location);
}

boost::json::value HVLocationService::requestLocationUserInfoWithLongitude(const std::string& longitude,
                                                                           const std::string& latitude,
                                                                           const std::string& location) {
  auto body = HVServiceSupport::commonBody();
  HVServiceSupport::setText(body, longitude, "longitude");
  HVServiceSupport::setText(body, latitude, "latitude");
  HVServiceSupport::setText(body, location, "location");
  return HVServiceSupport::request(kLocationCode, body);
}

}  // namespace hv
