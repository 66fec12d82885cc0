#pragma once
// Reply envelopes and request fields shared by the handlers of every service area.
#include "ForumSite.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace forumsite {

// One page of a list as a request asks for it: the number at least 1, the size within
// 1..kMaxSize, and the number held where an offset stays within 64 bits (a page far past the
// end is empty, as on a real forum).
struct SitePage {
  static constexpr std::int64_t kMaxSize = 100;
  static constexpr std::int64_t kLastNumber = std::numeric_limits<std::int64_t>::max() / kMaxSize;

  std::int64_t number, size;

  static SitePage of(std::int64_t number, std::int64_t size) {
    return {std::clamp<std::int64_t>(number, 1, kLastNumber), std::clamp<std::int64_t>(size, 1, kMaxSize)};
  }
  std::int64_t offset() const { return (number - 1) * size; }
  // Rows remain after this page of a list of `total`.
  bool isFollowedIn(std::int64_t total) const { return number * size < total; }
};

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
  // The "page" and "pageSize" fields.
  static SitePage pageOf(const RecordedRequest& request, std::int64_t defaultSize = 20);

  static std::string percentDecoded(std::string_view text);
};

}  // namespace forumsite
