#pragma once
// Addresses that reach the client from outside: the site's deep links and the social apps' callbacks. They are
// matched by their parsed scheme and exact host, never by what the text merely contains.
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The parts dispatch looks at; scheme and host in lower case, the query as it stood (without "?" and fragment), the
// port as written or the scheme's own (0 when the scheme has none).
struct HVURLParts {
  std::string scheme;
  std::string host;
  std::string query;
  int port = 0;

  // Nothing when the text is no address with a scheme and a host.
  static std::optional<HVURLParts> parse(std::string_view url);
};

// http or https with a host: the only addresses a link, a push or an update offer may open.
bool HVIsWebAddress(std::string_view url);

// ASCII letters in lower case, as schemes and hosts compare.
std::string HVLowercaseASCII(std::string_view text);

// "%" and two hex digits become that byte; a broken escape stays as it is.
std::string HVPercentDecode(std::string_view text);

// One deep link: "usercenter.", "detail." or "web." followed by the link domain, under the link scheme.
struct HVDeepLink {
  enum class Kind { UserCenter, Detail, Web };

  Kind kind = Kind::Detail;
  std::optional<std::string> userId;  // usercenter: the whole query after "user_id="
  std::string topicId = "0";          // detail: the last "topic_id=", "board_id=", "topic_type=" fields
  std::string boardId = "0";
  std::string topicType = "1";
  std::optional<std::string> webUrl;  // web: the whole query after "tessaly_url=", decoded, when a web address

  static std::optional<HVDeepLink> read(const HVURLParts& url, std::string_view linkScheme,
                                        std::string_view linkDomain);
};

}  // namespace hv
