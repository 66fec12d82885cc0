#pragma once
// The multipart upload by request code. Synchronous: call it off the main thread only.
#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct HVHttpPostRequest {
  // The body travels in the address; every data block becomes one file part under
  // `formPostKey`, in order, named "1.mp3" when the body's "type" is "audio", else "1.jpg".
  // Sent once. Returns the reply map, an empty map or the failure map.
  static boost::json::object formPostRequestWithPath(std::int32_t code, const boost::json::object& body,
                                                     double timeOut, const std::vector<std::string>& postData,
                                                     std::string_view formPostKey);
};

}  // namespace hv
