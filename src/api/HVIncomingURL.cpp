/*
 * Splits an address with libcurl's URL parser and decides from its scheme and exact host which
 * deep link it is, if any. HVURLParts::parse yields the normalised parts, and HVDeepLink::read
 * compares them with the link scheme and domain before picking values from the query. A web target
 * is decoded and then parsed again as an address of its own.
 */
#include "api/HVIncomingURL.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <utility>

namespace hv {

namespace {

// Lets the unique_ptr in parse release the handle on each return path.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Copies libcurl's string and releases it with curl_free, so callers hold an ordinary string; a
// part that is not there gives nothing.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string value = text ? text : "";
  curl_free(text);
  return value;
}

// Returns -1 for anything but a hex digit, which HVPercentDecode takes as a broken escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Everything after the first occurrence of the key, when it occurs.
std::optional<std::string> after(std::string_view text, std::string_view key) {
  const auto at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(at + key.size()));
}

// The table points into the local link, so fields that never appear keep their defaults:
// "topic_id=5&board_id=2" gives topic "5", board "2" and type "1". Values are not percent-decoded.
HVDeepLink readDetail(std::string_view query) {
  HVDeepLink link;
  link.kind = HVDeepLink::Kind::Detail;
  const std::array<std::pair<std::string_view, std::string*>, 3> keys{
      {{"topic_id=", &link.topicId}, {"board_id=", &link.boardId}, {"topic_type=", &link.topicType}}};
  std::istringstream fields{std::string(query)};
  for (std::string field; std::getline(fields, field, '&');) {
    for (const auto& key : keys) {
      if (auto value = after(field, key.first)) *key.second = std::move(*value);
    }
  }
  return link;
}

}  // namespace

std::optional<HVURLParts> HVURLParts::parse(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  // libcurl reads a C string and would stop at an embedded NUL, judging a shorter address than the
  // one given.
  if (!handle || url.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string text(url);
  // The flag admits schemes libcurl has no support for, such as an app's own link scheme; without
  // it those addresses would be refused.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  auto host = part(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  const auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  return HVURLParts{HVLowercaseASCII(*scheme), HVLowercaseASCII(*host), part(handle.get(), CURLUPART_QUERY).value_or(""),
                    port ? std::atoi(port->c_str()) : 0};
}

std::string HVLowercaseASCII(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

bool HVIsWebAddress(std::string_view url) {
  const auto parts = HVURLParts::parse(url);
  return parts && (parts->scheme == "http" || parts->scheme == "https");
}

std::string HVPercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist, so a trailing "%2" is copied as it stands. "%2F" gives 2 * 16 + 15 =
    // 47, the byte for "/".
    const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low < 0) {
      decoded += text[i];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

std::optional<HVDeepLink> HVDeepLink::read(const HVURLParts& url, std::string_view linkScheme,
                                           std::string_view linkDomain) {
  // With an empty domain, a bare "usercenter." would count as a matching host.
  if (linkDomain.empty() || url.scheme != HVLowercaseASCII(linkScheme)) return std::nullopt;
  const std::string domain = HVLowercaseASCII(linkDomain);
  if (url.host == "usercenter." + domain) {
    HVDeepLink link;
    link.kind = Kind::UserCenter;
    link.userId = after(url.query, "user_id=");
    return link;
  }
  if (url.host == "detail." + domain) return readDetail(url.query);
  if (url.host == "web." + domain) {
    HVDeepLink link;
    link.kind = Kind::Web;
    const auto target = after(url.query, "tessaly_url=");
    const std::string address = target ? HVPercentDecode(*target) : "";
    // The check has to follow decoding, since "https%3A%2F%2Fa.b" is no address before it. A
    // refused target still returns a Web link, with webUrl absent.
    if (HVIsWebAddress(address)) link.webUrl = address;
    return link;
  }
  return std::nullopt;
}

}  // namespace hv
