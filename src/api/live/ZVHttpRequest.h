#pragma once
// The live request: a synchronous form POST by code. Call it off the main thread only.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>

namespace hv {

class ZVHttpRequest {
 public:
  // 30 seconds and one retry after a time-out.
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body);
  // The reply map; an empty map for a reply that is no JSON map, whatever the HTTP status; the
  // network-failure envelope (its text shown) when no reply came or the address is no web address.
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body, double timeOut,
                                                int retries);

  // A request that changes something on the server, sent once: the reply map as above, and whether the whole
  // request had left when its answer was lost (the change may have been made), or never left whole (it was not).
  struct Sent {
    boost::json::object reply;
    bool answerLost = false;
    bool unsent = false;
  };
  static Sent sendOnceWithPath(std::int32_t code, const boost::json::object& body, double timeOut);

  static boost::json::object networkFailureEnvelope();

  // Test seam: a shorter time-out, so a test sees the retry without waiting long; nullopt restores it.
  static void setTimeOutForTesting(std::optional<double> seconds);

 private:
  static Sent exchange(std::int32_t code, const boost::json::object& body, double timeOut, int retries);
};

}  // namespace hv
