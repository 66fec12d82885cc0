#pragma once
// Reply envelopes and request fields shared by the handlers of every service area.
#include "ForumSite.h"

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace forumsite {

class SiteReplies {
 public:
  static constexpr std::string_view kExpiredToken = "00100001";
  static constexpr std::string_view kNotLoggedIn = "00100002";

  // rs 1 with a head; `extra` keys go beside it (top level), "body" among them when given.
  static boost::json::value success(boost::json::object extra = {}, std::string_view info = "");
  static boost::json::value failure(std::string_view info, std::string_view code = "00000001");
  static boost::json::value expiredToken();
  static boost::json::value notLoggedIn();

  // The first value of a form field, as the form transport delivered it.
  static std::optional<std::string> field(const RecordedRequest& request, std::string_view name);
  static std::string fieldOr(const RecordedRequest& request, std::string_view name, std::string fallback = "");
  // A field the client escaped before the form encoding (names, passwords, typed texts).
  static std::optional<std::string> typedField(const RecordedRequest& request, std::string_view name);
  // A field holding a JSON text; nothing when it does not parse.
  static std::optional<boost::json::value> jsonField(const RecordedRequest& request, std::string_view name);
  // Decimal field with a fallback for missing or malformed values.
  static std::int64_t integerField(const RecordedRequest& request, std::string_view name, std::int64_t fallback);

  static std::string percentDecoded(std::string_view text);
};

}  // namespace forumsite
