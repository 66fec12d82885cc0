/*
 * Builds the JSON envelope of replies and reads typed values out of a request's form fields.
 * Success and failure share one head, differing in `rs` and the code. The readers all go through
 * field(), and bad input makes them return nothing or the fallback instead of throwing, so a
 * handler can call them without checks of its own.
 */
#include "SiteReplies.h"

#include <charconv>

namespace forumsite {

namespace {

// `alert` is 1 exactly when there is a text to show.
boost::json::object head(std::string_view code, std::string_view info) {
  return {{"errCode", code}, {"errInfo", info}, {"alert", info.empty() ? 0 : 1}, {"version", "2.4.0"}};
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// `rs` and `head` are set last, so they replace keys of the same name in `extra`.
boost::json::value SiteReplies::success(boost::json::object extra, std::string_view info) {
  extra["rs"] = 1;
  extra["head"] = head("00000000", info);
  return extra;
}

boost::json::value SiteReplies::failure(std::string_view info, std::string_view code) {
  return boost::json::object{{"rs", 0}, {"head", head(code, info)}};
}

boost::json::value SiteReplies::expiredToken() { return failure("登录已过期，请重新登录", kExpiredToken); }

boost::json::value SiteReplies::notLoggedIn() { return failure("请先登录", kNotLoggedIn); }

std::optional<std::string> SiteReplies::field(const RecordedRequest& request, std::string_view name) {
  const auto found = request.fields.find(std::string(name));
  if (found == request.fields.end()) return std::nullopt;
  return found->second;
}

std::string SiteReplies::fieldOr(const RecordedRequest& request, std::string_view name, std::string fallback) {
  return field(request, name).value_or(std::move(fallback));
}

std::optional<std::string> SiteReplies::typedField(const RecordedRequest& request, std::string_view name) {
  const auto value = field(request, name);
  if (!value) return std::nullopt;
  return percentDecoded(*value);
}

// The error_code overload keeps malformed JSON from throwing. A missing field and an unparsable
// one look the same to the caller.
std::optional<boost::json::value> SiteReplies::jsonField(const RecordedRequest& request, std::string_view name) {
  const auto text = field(request, name);
  if (!text) return std::nullopt;
  boost::system::error_code error;
  auto value = boost::json::parse(*text, error);
  if (error) return std::nullopt;
  return value;
}

// The whole text has to be a number within 64 bits: "12a", " 5", an empty text or an overflow
// gives the fallback, while "-3" is accepted as -3.
std::int64_t SiteReplies::integerField(const RecordedRequest& request, std::string_view name, std::int64_t fallback) {
  const auto text = field(request, name);
  if (!text) return fallback;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size() ? value : fallback;
}

// SitePage::of clamps both values, so page 0 with size 500 becomes page 1 with size 100.
SitePage SiteReplies::pageOf(const RecordedRequest& request, std::int64_t defaultSize) {
  return SitePage::of(integerField(request, "page", 1), integerField(request, "pageSize", defaultSize));
}

std::string SiteReplies::percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the percent sign, and both must be hex digits. Otherwise it is
    // copied as it is: "%41" becomes "A", but "100%" and "%zz" stay unchanged. A plus sign is not
    // turned into a space.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

}  // namespace forumsite
