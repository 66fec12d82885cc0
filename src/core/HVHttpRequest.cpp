/*
 * Sends a form for a request code and returns the reply as a JSON map. The three public
 * requestURLWithPath overloads end in the private one, which looks up the address, picks the reply
 * limits for the code, posts through HVHttpTransport and parses with the caller's storage.
 * sendOnceWithPath takes the same path without a retry and also reports a lost answer. An atomic
 * test value can replace the default time-out.
 */
#include "core/HVHttpRequest.h"

#include <atomic>

#include "core/HVHttpTransport.h"
#include "core/HVStringHelpers.h"
#include "core/VIDAZ_Data.h"

namespace hv {

namespace {
// Zero stands for no test value; atomic because requests may read it on other threads while a test
// sets it.
std::atomic<double> timeOutForTesting{0};
}  // namespace

double HVHttpRequest::defaultTimeOut() {
  // Loaded once, so the value compared is also the value returned even if a test changes it in
  // between.
  const double testTimeOut = timeOutForTesting.load();
  return testTimeOut > 0 ? testTimeOut : 30.0;
}

void HVHttpRequest::setTimeOutForTesting(std::optional<double> seconds) { timeOutForTesting = seconds.value_or(0); }

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body) {
  return requestURLWithPath(code, body, defaultTimeOut(), 1);
}

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                      double timeOut, int numberOfTimesToRetryOnTimeout) {
  return requestURLWithPath(code, body, timeOut, numberOfTimesToRetryOnTimeout, {});
}

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                      boost::json::storage_ptr storage) {
  return requestURLWithPath(code, body, defaultTimeOut(), 1, std::move(storage));
}

boost::json::object HVHttpRequest::requestURLWithPath(std::int32_t code, const boost::json::object& body,
                                                      double timeOut, int numberOfTimesToRetryOnTimeout,
                                                      boost::json::storage_ptr storage) {
  const auto address = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(code);
  if (!address) return HVHttpTransport::failureMap();
  const auto limits = HVReplyLimits::forRequestCode(code);
  return HVHttpTransport::replyMap(HVHttpTransport::postForm(stringByAddingAddressEscapes(*address), body, timeOut,
                                                             numberOfTimesToRetryOnTimeout, limits),
                                   limits, std::move(storage));
}

HVHttpRequest::Sent HVHttpRequest::sendOnceWithPath(std::int32_t code, const boost::json::object& body,
                                                    double timeOut) {
  const auto address = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(code);
  if (!address) return {HVHttpTransport::failureMap()};
  const auto limits = HVReplyLimits::forRequestCode(code);
  // Zero retries: after a time-out the site may already have made the change, and a second send
  // could make it twice.
  auto delivery = HVHttpTransport::postFormNoticingLoss(stringByAddingAddressEscapes(*address), body, timeOut, 0, limits);
  return {HVHttpTransport::replyMap(delivery.reply, limits), delivery.answerLost};
}

}  // namespace hv
