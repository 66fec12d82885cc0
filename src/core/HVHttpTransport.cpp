/*
 * Runs HTTP exchanges over pooled curl handles and turns replies into JSON maps. Each exchange
 * leases a handle, sets the shared options with prepare, adds its own, and runs it; the handle is
 * reset and returned when the lease ends. Posts, plain GETs and header-watching exchanges collect
 * the body in a Sink that enforces a byte limit, while streamGet hands blocks straight to the
 * caller. Curl keeps raw pointers to the sink, header list and form body, so these must live until
 * the transfer has ended. The mutex-guarded handle pool is the state shared between calls.
 */
#include "core/HVHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "core/HVCurl.h"
#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"

namespace hv {
namespace {

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using Easy = std::unique_ptr<CURL, CurlDeleter>;
using Headers = std::unique_ptr<curl_slist, CurlDeleter>;
using Mime = std::unique_ptr<curl_mime, CurlDeleter>;

struct Sink {
  std::string body;
  std::size_t limit = 0;
  bool overflowed = false;
};

// Curl unpacks gzip before calling this, so the limit counts unpacked bytes and a small packed
// reply can still hit it. The check comes before the append: with 90 of 100 bytes held, a block of
// 10 fits and a block of 11 ends the transfer with nothing of it stored.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& sink = *static_cast<Sink*>(userData);
  const std::size_t bytes = size * count;
  if (sink.body.size() + bytes > sink.limit) {
    sink.overflowed = true;
    return 0;  // aborts the transfer
  }
  sink.body.append(data, bytes);
  return bytes;
}

// Seconds as curl's milliseconds; a time-out that is not a positive number gets the
// default 30 s rather than none, and a huge one is capped at a day.
long timeOutMillis(double seconds) {
  // Written as a negation so that NaN, which is not greater than 0 either, also gets the default.
  if (!(seconds > 0)) return 30'000;
  return static_cast<long>(std::min(seconds, 86'400.0) * 1000.0);
}

// Idle handles keep their open connection, so the next exchange with the same site skips the
// TCP (and TLS) handshake; verification settings are never touched, so reuse keeps them.
class HandlePool {
 public:
  static HandlePool& shared() {
    static HandlePool pool;
    return pool;
  }
  // Takes the handle given back last, whose connection is the likeliest to be still young enough
  // to reuse. A new handle is made after the lock is released; it may be null, which Lease shows
  // as false.
  Easy take() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        Easy easy = std::move(idle_.back());
        idle_.pop_back();
        return easy;
      }
    }
    return Easy(HVCurlEasyInit());
  }
  // The reset drops the options, and with them the pointers into the finished exchange, but keeps
  // the open connection. When four handles already wait, this one is closed as the parameter is
  // destroyed, after the lock has gone.
  void give(Easy easy) {
    curl_easy_reset(easy.get());
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMostIdle) idle_.push_back(std::move(easy));
  }
  void clear() {
    // Declared before the lock and so destroyed after it: connections close without holding up
    // take and give.
    std::vector<Easy> closing;
    std::lock_guard lock(mutex_);
    closing.swap(idle_);
  }

 private:
  // Each idle connection holds a server worker until its keep-alive ends: keep few.
  static constexpr std::size_t kMostIdle = 4;
  std::mutex mutex_;
  std::vector<Easy> idle_;
};

// A handle for one exchange, back in the pool afterwards.
class Lease {
 public:
  Lease() : easy_(HandlePool::shared().take()) {}
  ~Lease() {
    if (easy_) HandlePool::shared().give(std::move(easy_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  CURL* get() const { return easy_.get(); }
  explicit operator bool() const { return easy_ != nullptr; }

 private:
  Easy easy_;
};

// An empty "Expect:" removes the header curl adds to larger posts, which would otherwise make it
// wait for a go-ahead before sending the body.
Headers commonHeaders() { return Headers(curl_slist_append(nullptr, "Expect:")); }

// Options every exchange shares: address, time-out, gzip, agent. A kept connection is reused only
// while younger than the common 5-second keep-alive of servers, so it is rarely closed under us.
void prepare(CURL* curl, const std::string& address, double timeOut, curl_slist* headers, Sink& sink) {
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Curl reads 0 as no time-out, so 0.0004 s, which truncates to 0 ms, is raised to 1.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(timeOutMillis(timeOut), 1L));
  curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXAGE_CONN, 4L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Curl stores this pointer and the sink's without copying what they point to; the address and
  // agent strings are copied.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  HVCurlEndWithTheRun(curl);
  if (const auto agent = HVHttpTransport::userAgent()) curl_easy_setopt(curl, CURLOPT_USERAGENT, agent->c_str());
}

// One attempt; sets `timedOut` when the time-out ended it.
HVHttpTransport::Reply perform(CURL* curl, Sink& sink, bool& timedOut) {
  // A retry reuses the sink, so what an earlier attempt left must go, or two partial replies would
  // run together.
  sink.body.clear();
  sink.overflowed = false;
  const CURLcode result = curl_easy_perform(curl);
  timedOut = result == CURLE_OPERATION_TIMEDOUT;
  // The HTTP status plays no part: an error page that arrives whole is a reply, and nullopt means
  // the transfer failed or overflowed.
  if (result != CURLE_OK || sink.overflowed) return std::nullopt;
  return std::move(sink.body);
}

constexpr std::int32_t kConfigCode = 27;
constexpr std::int32_t kBoardListCode = 45;
// Room for 16 × 1,048,576 = 16,777,216 bytes and a million JSON values, granted to the two request
// codes above.
constexpr HVReplyLimits kLargeReply{16u << 20, 1'000'000};

// Joins escaped pairs with "&", leaving out values that have no text form: {"a b": true, "n":
// null} becomes "a%20b=1". An escape that fails yields an empty text.
std::string formBody(CURL* curl, const boost::json::object& fields) {
  std::string body;
  const auto escaped = [curl](std::string_view text) {
    std::unique_ptr<char, decltype(&curl_free)> out(curl_easy_escape(curl, text.data(), static_cast<int>(text.size())),
                                                    curl_free);
    return std::string(out ? out.get() : "");
  };
  for (const auto& [key, value] : fields) {
    const auto text = HVHTTPDictionary::fieldText(value);
    if (!text) continue;
    if (!body.empty()) body += '&';
    body += escaped(key) + '=' + escaped(*text);
  }
  return body;
}

// One exchange whose status is read, with the idle limit: a stalled transfer ends after that long.
struct Exchanger {
  Exchanger(const std::string& address, double timeOut, double idleTimeOut, const HVReplyLimits& limits = {}) {
    if (!curl) return;
    sink.limit = limits.maxBytes;
    prepare(curl.get(), address, timeOut, headers.get(), sink);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds, at least 1, because 0 would switch the idle limit off: 2.9 s gives 2, and 0.5
    // s gives 0 and is raised to 1.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, std::max(timeOutMillis(idleTimeOut) / 1000, 1L));
  }
  HVHttpTransport::Exchange run() {
    bool timedOut = false;
    HVHttpTransport::Exchange exchange;
    exchange.body = perform(curl.get(), sink, timedOut);
    // Read even after a failure, so a status can come without a body; it is 0 when no reply line
    // arrived.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &exchange.status);
    return exchange;
  }

  Lease curl;
  Headers headers = commonHeaders();
  Sink sink;
};

// The reply headers of one exchange, handed over when the blank line ends them.
struct HeaderWatch {
  const HVHttpTransport::HeaderedRequest* request = nullptr;
  HVHttpTransport::ReplyHeaders headers;
  bool stopped = false;
};

// A header line without its line end.
std::string_view headerLine(const char* data, std::size_t bytes) {
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

// A "name: value" line, kept under its name in lower case.
void keepHeader(std::string_view line, HVHttpTransport::ReplyHeaders& headers) {
  // A line ETag: "a1" is kept as etag with the value "a1", quotes included; blanks before the
  // value go. A line without a colon is ignored.
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string value(line.substr(colon + 1));
  value.erase(0, value.find_first_not_of(" \t"));
  std::string name(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  headers.emplace(std::move(name), std::move(value));
}

// Each status line starts a new set of headers, so those of an interim reply do not mix with the
// next. The blank line ends a set and asks headersSeen; a refusal returns 0, fewer bytes than
// given, which makes curl abort.
std::size_t watchHeader(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& watch = *static_cast<HeaderWatch*>(userData);
  const std::size_t bytes = size * count;
  const std::string_view line = headerLine(data, bytes);
  if (line.starts_with("HTTP/")) {
    watch.headers.clear();
  } else if (line.empty()) {
    if (watch.request->headersSeen && !watch.request->headersSeen(watch.headers)) {
      watch.stopped = true;
      return 0;
    }
  } else {
    keepHeader(line, watch.headers);
  }
  return bytes;
}

// A non-zero result aborts the transfer. Either HVCurlTransfersEnded or the caller's flag can
// bring it about, and a null flag is left unread.
int watchCancel(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::atomic<bool>*>(userData);
  return HVCurlTransfersEnded() || (cancelled && cancelled->load()) ? 1 : 0;
}

// A streamed GET's reply: headers collected until the blank line, then the body handed on block by block.
struct Stream {
  const HVHttpTransport::StreamedGet* request = nullptr;
  CURL* curl = nullptr;
  HVHttpTransport::ReplyHeaders headers;
  bool headersDone = false;
};

// Unlike watchHeader, this does not report at the blank line: streamGet follows redirects, and a
// redirect's headers must be replaced by the final reply's before the caller hears of them.
std::size_t streamHeader(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& stream = *static_cast<Stream*>(userData);
  const std::size_t bytes = size * count;
  const std::string_view line = headerLine(data, bytes);
  if (line.starts_with("HTTP/")) {
    stream.headers.clear();
    stream.headersDone = false;
  } else if (!line.empty()) {
    keepHeader(line, stream.headers);
  }
  return bytes;
}

// Tells the final reply's status and headers once; false when the caller wants no more.
bool streamHeadersSeen(Stream& stream) {
  if (stream.headersDone) return true;
  stream.headersDone = true;
  long status = 0;
  curl_easy_getinfo(stream.curl, CURLINFO_RESPONSE_CODE, &status);
  return !stream.request->headersSeen || stream.request->headersSeen(status, stream.headers);
}

std::size_t streamBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto& stream = *static_cast<Stream*>(userData);
  const std::size_t bytes = size * count;
  // The first block triggers the header report, so the caller knows status and headers before it
  // gets bytes. Returning 0 aborts the transfer; a missing callback counts as consent.
  if (!streamHeadersSeen(stream)) return 0;
  if (stream.request->block && !stream.request->block(std::string_view(data, bytes))) return 0;
  return bytes;
}

}  // namespace

HVHttpTransport::StreamedResult HVHttpTransport::streamGet(const StreamedGet& request) {
  StreamedResult result;
  Lease curl;
  if (!curl) return {false, "no transfer handle"};
  Sink unused;
  Headers headers = commonHeaders();
  prepare(curl.get(), request.address, 0, headers.get(), unused);
  // A download has no overall limit, only the idle one; and its bytes are counted as they come, not unpacked.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_ACCEPT_ENCODING, nullptr);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, std::max(timeOutMillis(request.idleTimeOut) / 1000, 1L));
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeOutMillis(request.idleTimeOut));
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
  const std::string range = request.from ? std::to_string(*request.from) + "-" : std::string();
  if (request.from) curl_easy_setopt(curl.get(), CURLOPT_RANGE, range.c_str());
  // The list set above grows in place; a range that went out without its condition could splice two files.
  if (request.from && request.ifRange && !curl_slist_append(headers.get(), ("If-Range: " + *request.ifRange).c_str())) {
    return {false, "no room for the request's headers"};
  }
  Stream stream{&request, curl.get(), {}, false};
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, streamHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &stream);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, streamBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &stream);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, watchCancel);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, request.cancelled);
  const CURLcode code = curl_easy_perform(curl.get());
  // A reply without a body still shows its status.
  if (code == CURLE_OK && !streamHeadersSeen(stream)) return {false, "ended at the headers"};
  // A stop asked for by the block callback arrives here as a curl write error, and a cancel as an
  // aborted transfer, so neither counts as complete.
  result.complete = code == CURLE_OK;
  if (!result.complete) result.error = curl_easy_strerror(code);
  return result;
}

// Picks the value for If-Range, with which a server sends the rest of a file only if it is
// unchanged. A tag must start and end with a quote, which rules out weak ones such as W/"a1".
std::optional<std::string> HVHttpTransport::rangeValidator(const ReplyHeaders& headers) {
  const auto value = [&headers](const char* name) -> std::string {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  };
  const std::string tag = value("etag");
  if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') return tag;
  const std::string modified = value("last-modified");
  const time_t modifiedAt = modified.empty() ? -1 : curl_getdate(modified.c_str(), nullptr);
  const std::string date = value("date");
  const time_t dated = date.empty() ? -1 : curl_getdate(date.c_str(), nullptr);
  // The modified time must be at least one second before the reply's own: a file changed at
  // 12:00:00 and sent at 12:00:00 could change again within that second and keep the same stamp,
  // while one sent at 12:00:01 passes.
  if (modifiedAt < 0 || dated < 0 || dated - modifiedAt < 1) return std::nullopt;
  return modified;
}

HVHttpTransport::HeaderedExchange HVHttpTransport::exchangeWithHeaders(const HeaderedRequest& request) {
  HeaderedExchange exchange;
  Lease curl;
  if (!curl) return exchange;
  Sink sink;
  sink.limit = HVReplyLimits{}.maxBytes;
  Headers headers = commonHeaders();
  prepare(curl.get(), request.address, request.timeOut, headers.get(), sink);
  curl_easy_setopt(curl.get(), CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  HeaderWatch watch{&request, {}, false};
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, watchHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &watch);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, watchCancel);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, request.cancelled.get());
  Mime mime;
  std::string body;
  // A request with a file goes out as a multipart form, one with fields alone as an escaped form,
  // and one with neither as a GET.
  if (request.file) {
    mime.reset(curl_mime_init(curl.get()));
    for (const auto& [name, value] : request.fields) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      curl_mime_name(part, name.c_str());
      curl_mime_data(part, value.data(), value.size());
    }
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_name(part, request.file->field.c_str());
    curl_mime_filename(part, request.file->fileName.c_str());
    curl_mime_type(part, request.file->contentType.c_str());
    curl_mime_data(part, request.file->bytes.data(), request.file->bytes.size());
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());
  } else if (!request.fields.empty()) {
    boost::json::object fields;
    // Assignment by name means a repeated name would keep its last value, whereas the multipart
    // branch adds a part per entry.
    for (const auto& [name, value] : request.fields) fields[name] = value;
    body = formBody(curl.get(), fields);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  }
  bool timedOut = false;
  exchange.body = perform(curl.get(), sink, timedOut);
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &exchange.status);
  exchange.headers = std::move(watch.headers);
  exchange.stoppedAtHeaders = watch.stopped;
  if (watch.stopped) exchange.body.reset();
  return exchange;
}

HVReplyLimits HVReplyLimits::forRequestCode(std::int32_t code) {
  return code == kConfigCode || code == kBoardListCode ? kLargeReply : HVReplyLimits{};
}

HVHttpTransport::Exchange HVHttpTransport::exchangeForm(const std::string& address, const boost::json::object& fields,
                                                        double timeOut, double idleTimeOut) {
  Exchanger exchanger(address, timeOut, idleTimeOut);
  if (!exchanger.curl) return {};
  const std::string body = formBody(exchanger.curl.get(), fields);
  curl_easy_setopt(exchanger.curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(exchanger.curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  return exchanger.run();
}

HVHttpTransport::Exchange HVHttpTransport::exchangeGet(const std::string& address, double timeOut, double idleTimeOut,
                                                       const HVReplyLimits& limits) {
  Exchanger exchanger(address, timeOut, idleTimeOut, limits);
  if (!exchanger.curl) return {};
  CURL* curl = exchanger.curl.get();
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  return exchanger.run();
}

HVHttpTransport::Reply HVHttpTransport::postForm(const std::string& address, const boost::json::object& fields,
                                                 double timeOut, int retries, const HVReplyLimits& limits) {
  return postFormNoticingLoss(address, fields, timeOut, retries, limits).reply;
}

// Tells a lost answer from a request that never fully left. Of a 200-byte body without a reply,
// 200 bytes uploaded gives answerLost, and 120 sets the last member instead; an empty body sets
// neither.
HVHttpTransport::Delivery HVHttpTransport::postFormNoticingLoss(const std::string& address,
                                                                const boost::json::object& fields, double timeOut,
                                                                int retries, const HVReplyLimits& limits) {
  Lease curl;
  if (!curl) return {};
  Sink sink;
  sink.limit = limits.maxBytes;
  Headers headers = commonHeaders();
  prepare(curl.get(), address, timeOut, headers.get(), sink);
  const std::string body = formBody(curl.get(), fields);
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
  for (int attempt = 0;; ++attempt) {
    bool timedOut = false;
    Reply reply = perform(curl.get(), sink, timedOut);
    // Only time-outs are repeated, and retries counts the extra attempts: 1 allows two sends. The
    // upload figure below is that of the last attempt.
    if (timedOut && attempt < retries) continue;
    curl_off_t uploaded = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_SIZE_UPLOAD_T, &uploaded);
    // An answer cut at its limit came: the server said what it did, only too much of it.
    const bool unanswered = !reply && !sink.overflowed && !body.empty();
    const bool whole = uploaded >= static_cast<curl_off_t>(body.size());
    return {std::move(reply), unanswered && whole, unanswered && !whole};
  }
}

HVHttpTransport::Reply HVHttpTransport::postFiles(const std::string& address, const std::vector<std::string>& blocks,
                                                  std::string_view formKey, std::string_view fileName, double timeOut,
                                                  const HVReplyLimits& limits) {
  Lease curl;
  if (!curl) return std::nullopt;
  Sink sink;
  sink.limit = limits.maxBytes;
  Headers headers = commonHeaders();
  prepare(curl.get(), address, timeOut, headers.get(), sink);
  Mime mime(curl_mime_init(curl.get()));
  const std::string key(formKey);
  const std::string name(fileName);
  for (const std::string& block : blocks) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_name(part, key.c_str());
    curl_mime_filename(part, name.c_str());
    curl_mime_type(part, "image/jpeg");
    curl_mime_data(part, block.data(), block.size());
  }
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());
  bool timedOut = false;
  return perform(curl.get(), sink, timedOut);
}

boost::json::object HVHttpTransport::replyMap(const Reply& reply, const HVReplyLimits& limits,
                                              boost::json::storage_ptr storage) {
  // The count is checked before parsing, so an oversized reply costs no parse memory and reads as
  // a failure, like no reply.
  if (!reply || jsonValueCountBound(*reply) > limits.maxValues) return failureMap();
  auto parsed = parseJson(*reply, storage);
  // The moved map keeps the storage it was parsed into. A reply that is valid but not a map, such
  // as [1,2], falls through to an empty map, not a failure.
  if (parsed && parsed->is_object()) return std::move(parsed->get_object());
  return boost::json::object(std::move(storage));
}

boost::json::object HVHttpTransport::failureMap() {
  return {{"head", {{"errInfo", HVLocalizedString("request_error_normal")}}}};
}

// Handles on lease are untouched and can join the pool again when their exchange ends.
void HVHttpTransport::closeIdleConnections() { HandlePool::shared().clear(); }

std::optional<std::string> HVHttpTransport::userAgent() {
  return HVUserDefaults::standardUserDefaults().stringForKey(HVUserDefaults::kUserAgentHeader);
}

}  // namespace hv
