/*
 * Shared plumbing for the services: it builds request bodies, sends them by numeric code and
 * screens login replies. A typical call takes a body from commonBody or bodyForAppBuilder, adds
 * parameters with setText, and passes it to request. Missing values travel as nullopt through the
 * helpers, so an absent text ends up as an absent key.
 */
#include "api/HVServiceSupport.h"

#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVLog.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"

namespace hv {

boost::json::object HVServiceSupport::commonBody() { return HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody(); }

void HVServiceSupport::setText(boost::json::object& body, const std::optional<std::string>& text,
                               std::string_view key) {
  // Assigning by key replaces a value the common body may already hold under that name.
  if (text) body[key] = *text;
}

boost::json::object HVServiceSupport::bodyForAppBuilder() {
  auto body = commonBody();
  body.erase("accessToken");
  body.erase("accessSecret");
  return body;
}

// The retry choice becomes a count: OnTimeout allows 1 further attempt, Never allows 0.
boost::json::value HVServiceSupport::request(std::int32_t code, const boost::json::object& body, HVRetry retry) {
  return HVHttpRequest::requestURLWithPath(code, body, HVHttpRequest::defaultTimeOut(),
                                           retry == HVRetry::OnTimeout ? 1 : 0);
}

void HVServiceSupport::setTimeOutForTesting(std::optional<double> seconds) {
  HVHttpRequest::setTimeOutForTesting(seconds);
}

// An absent text passes, and only a present one has to be a credential. With no token and a valid
// secret the login is accepted; with a valid token and a malformed secret it is refused.
bool HVServiceSupport::acceptsLogin(HVBaseModel& model, const std::optional<std::string>& token,
                                    const std::optional<std::string>& secret) {
  const auto credential = [](const std::optional<std::string>& text) {
    return !text || HVUserData::isCredential(*text);
  };
  if (credential(token) && credential(secret)) return true;
  HVLog::line("A login reply was refused: its token or secret is no credential");
  // Callers that test rs now see an ordinary failure, with errorInfo as the message to show.
  model.rs = false;
  model.errorInfo = HVLocalizedString("login_reply_refused");
  return false;
}

std::optional<std::string> HVServiceSupport::deviceValue(std::string_view key) {
  const auto device = VIDAZ_Data::sharedVIDAZ_Data().data();
  // The pointer refers into the local device object, so the text has to be extracted before this
  // function returns.
  const auto* value = device.if_contains(key);
  return value ? textIfPresent(value) : std::nullopt;
}

std::optional<std::string> HVServiceSupport::text(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value) : std::nullopt;
}

std::optional<std::string> HVServiceSupport::escaped(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return stringByURLEncodingStringParameter(*text);
}

}  // namespace hv
