#pragma once
// The HTTP exchange under the request layer: connections kept open between requests, gzip
// accepted, the reply body bounded in size.
#include <atomic>
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// What one reply may cost: its size once decoded and the number of JSON values it holds.
// A reply over either gets the failure map, as if no reply had come.
struct HVReplyLimits {
  std::size_t maxBytes = 4u << 20;
  std::size_t maxValues = 250'000;

  // Ordinary replies; the site's layout and its whole board list may be larger.
  static HVReplyLimits forRequestCode(std::int32_t code);
};

class HVHttpTransport {
 public:
  // What came back: nothing when the exchange failed (no reply data) or the decoded body
  // outgrew its limit (the transfer is cut there), else the body.
  using Reply = std::optional<std::string>;

  // URL-encoded form POST; a time-out (per attempt) is retried up to `retries` times,
  // every other failure returns at once.
  static Reply postForm(const std::string& address, const boost::json::object& fields, double timeOut, int retries,
                        const HVReplyLimits& limits = {});

  // The same, telling whether the whole request had left when no answer came: the server may have acted on a
  // request whose answer was lost. An answer over the limit is not lost: it came, and is a failure of its own.
  // `unsent` when no answer came and the request never left whole (no connection, or cut before its end): the
  // server cannot have acted on it, so it may go again.
  struct Delivery {
    Reply reply;
    bool answerLost = false;
    bool unsent = false;
  };
  static Delivery postFormNoticingLoss(const std::string& address, const boost::json::object& fields, double timeOut,
                                       int retries, const HVReplyLimits& limits = {});

  // Multipart POST of every block, in order, as a file part under `formKey`; no retry.
  static Reply postFiles(const std::string& address, const std::vector<std::string>& blocks, std::string_view formKey,
                         std::string_view fileName, double timeOut, const HVReplyLimits& limits = {});

  // An exchange whose HTTP status matters (the kit's services): body and status, or no body
  // when no reply data arrived or it outgrew an ordinary reply's limit. No retry. `idleTimeOut` ends a
  // transfer that stalls that long.
  struct Exchange {
    Reply body;
    long status = 0;
  };
  static Exchange exchangeForm(const std::string& address, const boost::json::object& fields, double timeOut,
                               double idleTimeOut);
  // A GET that follows redirects; only http and https are spoken, before and after a redirect. Pictures take
  // a larger limit than an ordinary reply's.
  static Exchange exchangeGet(const std::string& address, double timeOut, double idleTimeOut,
                              const HVReplyLimits& limits = {});

  // An exchange whose reply headers are seen before its body: `headersSeen` (names in lower case) may end it
  // there by answering false. Fields go URL-encoded, or as text parts beside the one file when there is a file;
  // with neither it is a GET. The connection is closed afterwards; setting `cancelled` ends the transfer.
  static constexpr std::string_view kPictureFileName = "image.jpg";
  struct FilePart {
    std::string field, fileName, contentType, bytes;
  };
  using ReplyHeaders = std::multimap<std::string, std::string>;
  struct HeaderedRequest {
    std::string address;
    std::vector<std::pair<std::string, std::string>> fields;
    std::optional<FilePart> file;
    double timeOut = 120;
    std::function<bool(const ReplyHeaders&)> headersSeen;
    std::shared_ptr<std::atomic<bool>> cancelled;
  };
  struct HeaderedExchange {
    Reply body;
    long status = 0;
    ReplyHeaders headers;
    bool stoppedAtHeaders = false;
  };
  static HeaderedExchange exchangeWithHeaders(const HeaderedRequest& request);

  // A GET whose body is handed over block by block as it arrives (a file being fetched), from byte `from` on
  // when given (a Range request, made conditional on `ifRange`: a site whose file no longer matches that
  // validator sends it whole). `headersSeen` learns the status and headers first and may end the transfer
  // by answering false, as may `block`; so does `cancelled`. Only http and https, also after a redirect.
  struct StreamedGet {
    std::string address;
    std::optional<std::int64_t> from;
    std::optional<std::string> ifRange;
    double idleTimeOut = 30;
    std::function<bool(long status, const ReplyHeaders&)> headersSeen;
    std::function<bool(std::string_view block)> block;
    std::atomic<bool>* cancelled = nullptr;
  };
  // Whether the body came whole, or the transfer library's reason it did not.
  struct StreamedResult {
    bool complete = false;
    std::string error;
  };
  static StreamedResult streamGet(const StreamedGet& request);
  // What a later Range request may name in If-Range for the file a reply carries: its entity tag unless weak,
  // else its Last-Modified date when the reply's Date is a second or more later (an earlier change within the
  // same second would share the date). Nothing when the reply offers neither.
  static std::optional<std::string> rangeValidator(const ReplyHeaders& headers);

  // The reply as the services take it: the top-level map, an empty map for anything
  // else, or the failure map when no reply data arrived or it holds too many values. The map's
  // memory comes from `storage` (the default heap unless given).
  static boost::json::object replyMap(const Reply& reply, const HVReplyLimits& limits = {},
                                      boost::json::storage_ptr storage = {});
  static boost::json::object failureMap();

  // Closes the connections kept open for the next request (a test's site is going away).
  static void closeIdleConnections();

  // The User-Agent header: the user-defaults entry "User-Agent"; without it no header is sent.
  static std::optional<std::string> userAgent();
};

}  // namespace hv
