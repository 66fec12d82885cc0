#pragma once
// The HTTP exchange under the request layer: one fresh connection per request, gzip
// accepted, the reply body bounded in size.
#include <boost/json.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class HVHttpTransport {
 public:
  // What came back: nothing when the exchange failed (no reply data), else the body.
  // A body over the size bound arrives as an empty body, which no parser accepts.
  using Reply = std::optional<std::string>;

  // URL-encoded form POST; a time-out (per attempt) is retried up to `retries` times,
  // every other failure returns at once.
  static Reply postForm(const std::string& address, const boost::json::object& fields, double timeOut, int retries);

  // Multipart POST of every block, in order, as a file part under `formKey`; no retry.
  static Reply postFiles(const std::string& address, const std::vector<std::string>& blocks, std::string_view formKey,
                         std::string_view fileName, double timeOut);

  // An exchange whose HTTP status matters (the kit's services): body and status, or no body
  // when no reply data arrived. No retry. `idleTimeOut` ends a transfer that stalls that long.
  struct Exchange {
    Reply body;
    long status = 0;
  };
  static Exchange exchangeForm(const std::string& address, const boost::json::object& fields, double timeOut,
                               double idleTimeOut);
  // A GET that follows redirects; only http and https are spoken, before and after a redirect.
  static Exchange exchangeGet(const std::string& address, double timeOut, double idleTimeOut);

  // The reply as the services take it: the top-level map, an empty map for anything
  // else, or the failure map when no reply data arrived.
  static boost::json::object replyMap(const Reply& reply);
  static boost::json::object failureMap();

  // The User-Agent header: the user-defaults entry "User-Agent"; without it no header is sent.
  static std::optional<std::string> userAgent();

  static constexpr std::size_t kDefaultMaxReplyBytes = 64u << 20;
  static void setMaxReplyBytesForTesting(std::size_t bytes);
};

}  // namespace hv
