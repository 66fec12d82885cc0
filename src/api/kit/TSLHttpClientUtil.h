#pragma once
// The kit's request layer: synchronous calls (run inside the kit's operations) that add the kit's
// common fields and answer the reply text, or "connection_fail" for a failed exchange or any status
// other than 200.
#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::string_view kkResponseConnectionFail = "connection_fail";
inline constexpr std::string_view kkAPIConnectionTimeout = "connection_timeout";
inline constexpr std::string_view kkAPISocketTimeout = "socket_timeout";

class TSLHttpClientUtil {
 public:
  // Form POST to base + path; a nil dictionary sends only the common fields.
  static std::string doPostRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                          std::optional<boost::json::object> params);
  // A plain GET of a whole address (http or https only).
  static std::string doPostRequestWithUrl(const std::string& address);

  // The common fields, put into the dictionary (replacing the caller's entries of the same name).
  static void addCommonParams(boost::json::object& params);
  // "key=value&" per entry in order, each value escaped as a query component.
  static std::string queryWithParams(const boost::json::object& params);
};

class TSLADHttpClientUtil {
 public:
  static std::string doPostRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                          std::optional<boost::json::object> params);
  // The address of a page carrying every field: base + path + "?" + the query; no request is made.
  static std::string getRequestWithUrl(const std::string& url, const std::string& baseUrl,
                                       std::optional<boost::json::object> params);
  // The ad fields; `withCounters` adds "usa" and "ouid" (left out of click links).
  static void addAdParams(boost::json::object& params, bool withCounters = true);
};

}  // namespace hv
