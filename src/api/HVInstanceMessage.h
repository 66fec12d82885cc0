#pragma once
// What a second start of the client hands to the running one: a push payload, an address, or neither (it only
// asks the running client to come forward). One JSON map per message.
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

struct HVInstanceMessage {
  static constexpr std::size_t kMaxBytes = 1 << 20;

  std::optional<boost::json::object> push;
  std::optional<std::string> url;

  std::string encode() const;
  // Nothing for bytes that are no such map (too long, not JSON, a push that is no map, an address that is no
  // text); keys it does not know are ignored.
  static std::optional<HVInstanceMessage> decode(std::string_view bytes);
};

}  // namespace hv
