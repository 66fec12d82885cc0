#pragma once
// What every forum service does the same way: start from the common body, add texts with
// the nil-skipping rule, perform the request by code, and fill a model's envelope.
#include "api/HVBaseModel.h"

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// Writes that must not be repeated by an automatic retry once they may have reached the server.
enum class HVRetry { OnTimeout, Never };

struct HVServiceSupport {
  static boost::json::object commonBody();

  // A missing text adds no key; an empty one does.
  static void setText(boost::json::object& body, const std::optional<std::string>& text, std::string_view key);

  // The common body without the member's token and secret, for the app-builder's services,
  // which are not the forum and have no use for them.
  static boost::json::object bodyForAppBuilder();

  // The 30-second form request; a write that must not happen twice passes HVRetry::Never.
  static boost::json::value request(std::int32_t code, const boost::json::object& body,
                                    HVRetry retry = HVRetry::OnTimeout);

  // Test seam: a shorter time-out than 30 seconds, so a test sees retries without waiting
  // long; nullopt restores the default.
  static void setTimeOutForTesting(std::optional<double> seconds);

  // A new model whose envelope is filled from the reply.
  template <class Model>
  static std::shared_ptr<Model> envelope(const boost::json::value& reply, HVReplySource source = HVReplySource::live) {
    auto model = std::make_shared<Model>();
    model->parseBaseDateWithDic(&reply, source);
    return model;
  }

  // A login from a reply whose token or secret is no credential (HVUserData::isCredential) is
  // refused whole: the model turns into a failure with its message and nothing may be stored.
  static bool acceptsLogin(HVBaseModel& model, const std::optional<std::string>& token,
                           const std::optional<std::string>& secret);

  // A value of the device dictionary ("IMSI", "longitude", "latitude"), when known.
  static std::optional<std::string> deviceValue(std::string_view key);

  // The text of an as-sent value; nothing when it is missing or null.
  static std::optional<std::string> text(const std::optional<boost::json::value>& value);

  // The percent-escaping of typed texts (names, passwords, messages, reports), nil-skipping.
  static std::optional<std::string> escaped(const std::optional<std::string>& text);
};

}  // namespace hv
