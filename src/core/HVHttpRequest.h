#pragma once
// The form request by request code. Synchronous: call it off the main thread only.
#include <boost/json.hpp>
#include <cstdint>
#include <optional>

namespace hv {

struct HVHttpRequest {
  // 30-second time-out, one retry on time-out.
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body);
  // The reply map, an empty map (the reply was not a JSON map) or the failure map (no reply).
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body, double timeOut,
                                                int numberOfTimesToRetryOnTimeout);
  // The reply map with its memory from `storage`: a caller that reads a large reply once and keeps
  // none of it can free it whole.
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                boost::json::storage_ptr storage);

  // A request that changes something on the site, sent once: the reply map, and whether the whole request had
  // left when its answer was lost (the change may have been made).
  struct Sent {
    boost::json::object reply;
    bool answerLost = false;
  };
  static Sent sendOnceWithPath(std::int32_t code, const boost::json::object& body, double timeOut);

  // 30 seconds, or the shorter time-out a test set, so it sees time-outs without waiting long.
  static double defaultTimeOut();
  // nullopt restores 30 seconds.
  static void setTimeOutForTesting(std::optional<double> seconds);

 private:
  static boost::json::object requestURLWithPath(std::int32_t code, const boost::json::object& body, double timeOut,
                                                int numberOfTimesToRetryOnTimeout, boost::json::storage_ptr storage);
};

}  // namespace hv
