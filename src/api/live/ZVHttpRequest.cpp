/*
 * Turns a request code into an address, posts the body as a form and gives back the reply as a
 * JSON map. The public calls differ in time-out and retries and all end in exchange, which also
 * turns failures into maps, so callers parse one shape whatever happened.
 */
#include "api/live/ZVHttpRequest.h"

#include "api/live/ZVAPI_Data.h"
#include "core/HVGlobal.h"
#include "core/HVHttpTransport.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"

#include <atomic>

namespace hv {
namespace {

// Zero means no override. It is atomic because a test may set it while a request reads it on
// another thread.
std::atomic<double> zvHttpRequestTestTimeOut{0};

}  // namespace

boost::json::object ZVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body) {
  return requestURLWithPath(code, body, 30, 1);
}

boost::json::object ZVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                      double timeOut, int retries) {
  return exchange(code, body, timeOut, retries).reply;
}

ZVHttpRequest::Sent ZVHttpRequest::sendOnceWithPath(std::int32_t code, const boost::json::object& body,
                                                    double timeOut) {
  return exchange(code, body, timeOut, 0);
}

ZVHttpRequest::Sent ZVHttpRequest::exchange(std::int32_t code, const boost::json::object& body, double timeOut,
                                            int retries) {
  const std::string address = stringByAddingAddressEscapes(ZVAPI_Data::sharedInstance().stringWithRequestPath(code));
  if (!address.starts_with("http://") && !address.starts_with("https://")) return {networkFailureEnvelope()};
  const double testTimeOut = zvHttpRequestTestTimeOut.load();
  const auto delivery =
      HVHttpTransport::postFormNoticingLoss(address, body, testTimeOut > 0 ? testTimeOut : timeOut, retries);
  if (!delivery.reply) return {networkFailureEnvelope(), delivery.answerLost, delivery.unsent};
  const auto& reply = *delivery.reply;
  // The bound is taken from the raw text before parsing, so a reply with too many values is
  // dropped as an empty map without its tree being built.
  if (jsonValueCountBound(reply) > HVReplyLimits{}.maxValues) return {};
  auto parsed = parseJson(reply);
  // Callers look up keys in the result, so valid JSON that is not a map, such as [1,2], also
  // becomes an empty map.
  return {parsed && parsed->is_object() ? std::move(parsed->get_object()) : boost::json::object()};
}

boost::json::object ZVHttpRequest::networkFailureEnvelope() {
  // Shaped like a server reply, with "rs" as the text "0", so models read it through the same
  // parseBaseDateWithDic call.
  return {{"rs", "0"}, {"type", "1"}, {"errorDesc", HVLocalizedString("ZV_alert_network_fail")}};
}

void ZVHttpRequest::setTimeOutForTesting(std::optional<double> seconds) {
  zvHttpRequestTestTimeOut.store(seconds.value_or(0));
}

}  // namespace hv
