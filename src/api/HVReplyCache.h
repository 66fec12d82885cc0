#pragma once
// The whole-reply cache as the services use it. Only live replies go in, and never one that
// carries the expired-token code: a later start without network would replay its logout.
// What comes out is a stored copy (HVReplySource::stored).
#include <boost/json.hpp>
#include <optional>
#include <string>

namespace hv {

struct HVReplyCache {
  // Stores a live map reply under the entry; anything else, or an expired-token reply, is dropped.
  static void save(const boost::json::value& reply, int dataType, const std::optional<std::string>& dataKey);
  // The stored reply, or nothing.
  static std::optional<boost::json::value> read(int dataType, const std::optional<std::string>& dataKey);
};

}  // namespace hv
