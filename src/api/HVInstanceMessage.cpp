/*
 * Turns an instance message into JSON text and back. Decoding is all or nothing: a push or url of
 * the wrong type rejects the whole message, while a missing one leaves its field unset.
 */
#include "api/HVInstanceMessage.h"

#include <boost/json/serialize.hpp>

#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::size_t kMaxValues = 100000;
}

std::string HVInstanceMessage::encode() const {
  json::object message;
  if (push) message["push"] = *push;
  if (url) message["url"] = *url;
  return json::serialize(message);
}

std::optional<HVInstanceMessage> HVInstanceMessage::decode(std::string_view bytes) {
  // Tested before parsing, so an oversized text costs no parse; exactly 1 << 20 = 1048576 bytes
  // still pass.
  if (bytes.size() > kMaxBytes) return std::nullopt;
  const auto value = parseJson(bytes, kMaxValues);
  if (!value || !value->is_object()) return std::nullopt;
  HVInstanceMessage message;
  if (const auto* push = value->as_object().if_contains("push")) {
    if (!push->is_object()) return std::nullopt;
    message.push = push->as_object();
  }
  if (const auto* url = value->as_object().if_contains("url")) {
    if (!url->is_string()) return std::nullopt;
    message.url = std::string(url->as_string());
  }
  return message;
}

}  // namespace hv
