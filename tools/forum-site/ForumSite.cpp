#include "ForumSite.h"

#include <httplib.h>
#include <sys/socket.h>
#include <zlib.h>

#include <stdexcept>

#include "Handlers.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"

namespace forumsite {
namespace {

constexpr std::string_view kUrlKeyPrefix = "URL_SUFFIX_";
// What a forum server takes: a few MiB of form text, more with uploaded files.
constexpr std::size_t kFormLimit = std::size_t{8} << 20;
constexpr std::size_t kBodyLimit = std::size_t{64} << 20;

// Read once per resource folder: every handler a site start registers names its address by key.
std::string addressOfKey(std::string_view key) {
  static std::mutex mutex;
  static std::optional<boost::json::value> table;
  static std::optional<unsigned> folder;
  std::lock_guard lock(mutex);
  if (const unsigned current = hv::HVResources::directoryGeneration(); folder != current) {
    table = hv::HVResources::readJson("urlAddressList.json");
    folder = current;
  }
  const auto* entry = table && table->is_object() ? table->get_object().if_contains(key) : nullptr;
  return entry && entry->is_string() ? std::string(entry->get_string()) : std::string(key);
}

// "http://host:port/a?b" -> "/a?b"; a path stays as it is.
std::string_view withoutOrigin(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos) return address;
  const auto path = address.find('/', scheme + 3);
  return path == std::string_view::npos ? std::string_view("/") : address.substr(path);
}

std::string firstValue(const std::multimap<std::string, std::string>& params, const std::string& key) {
  const auto found = params.find(key);
  return found == params.end() ? std::string() : found->second;
}

std::string keyOf(std::string_view path, const std::string& route) {
  return route.empty() ? std::string(path) : std::string(path) + "?r=" + route;
}

std::string contentTypeOf(std::string_view body) {
  return body.starts_with('<') ? "text/html; charset=utf-8" : "application/json";
}

RecordedRequest recorded(const httplib::Request& request) {
  RecordedRequest r;
  r.method = request.method;
  r.path = request.path;
  const auto mark = request.target.find('?');
  if (mark != std::string::npos) r.query = request.target.substr(mark + 1);
  r.route = firstValue(queryParams(r.query), "r");
  r.body = request.body;
  r.remotePort = request.remote_port;
  for (const auto& [name, value] : request.headers) r.headers.emplace(name, value);
  if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
    r.fields = queryParams(request.body);
  }
  for (const auto& [name, part] : request.files) {
    if (part.filename.empty())
      r.fields.emplace(name, part.content);
    else
      r.files.push_back({part.name, part.filename, part.content_type, part.content});
  }
  return r;
}

void sendTruncated(httplib::Response& response, std::string body) {
  auto shared = std::make_shared<std::string>(std::move(body));
  const std::string type = contentTypeOf(*shared);
  response.set_content_provider(shared->size(), type,
                                [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  const std::size_t half = shared->size() / 2;
                                  if (offset >= half) return false;
                                  sink.write(shared->data() + offset, std::min(length, half - offset));
                                  return true;
                                });
}

// The deflate state (about 256 KiB) is made once per server thread and reset for each reply:
// made and freed per reply, the allocator trims it and faults it back in every time, and the
// trimming stalls every thread of the process, the client's included.
class Gzip {
 public:
  Gzip() { deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); }
  ~Gzip() { deflateEnd(&stream_); }
  Gzip(const Gzip&) = delete;
  Gzip& operator=(const Gzip&) = delete;

  std::string operator()(const std::string& body) {
    deflateReset(&stream_);
    std::string out(deflateBound(&stream_, body.size()), '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream_.avail_in = static_cast<uInt>(body.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out.data());
    stream_.avail_out = static_cast<uInt>(out.size());
    deflate(&stream_, Z_FINISH);
    out.resize(stream_.total_out);
    return out;
  }

 private:
  z_stream stream_{};
};

std::string gzipped(const std::string& body) {
  thread_local Gzip gzip;
  return gzip(body);
}

// Smaller replies gain nothing from gzip, as production servers judge it.
constexpr std::size_t kGzipFrom = 1024;

bool acceptsGzip(const httplib::Request& request) {
  return request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// Through a provider of known length the server library sends the body as it is; given as
// content, it would gzip every reply (again, when already gzipped) with a deflate state of its own.
void sendAsIs(httplib::Response& response, std::string body, const std::string& contentType) {
  if (body.empty()) {
    response.set_content(std::string(), contentType);
    return;
  }
  auto shared = std::make_shared<std::string>(std::move(body));
  response.set_content_provider(shared->size(), contentType,
                                [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(shared->data() + offset, length);
                                });
}

// `gzip`: always gzip-encoded, whatever the client takes.
void sendReply(const httplib::Request& request, httplib::Response& response, std::string body, bool gzip) {
  const std::string type = contentTypeOf(body);
  if (gzip || (body.size() >= kGzipFrom && acceptsGzip(request))) {
    response.set_header("Content-Encoding", "gzip");
    body = gzipped(body);
  }
  sendAsIs(response, std::move(body), type);
}

// A file's entity tag: the digest of its bytes, so any change of the file changes it.
std::string entityTagOf(const std::string& body) { return '"' + hv::stringFromMD5(body).value_or("") + '"'; }

std::optional<std::size_t> byteNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15) return {};
  return static_cast<std::size_t>(std::stoull(text));
}

struct ByteRange {
  std::size_t first = 0;
  std::optional<std::size_t> last;
};

// One "bytes=first-" or "bytes=first-last"; several ranges, or none, ask for the whole file.
std::optional<ByteRange> singleRange(const std::string& asked) {
  const auto dash = asked.find('-');
  if (!asked.starts_with("bytes=") || dash == std::string::npos || asked.find(',') != std::string::npos) return {};
  const auto first = byteNumber(asked.substr(6, dash - 6));
  if (!first) return {};
  return ByteRange{*first, byteNumber(asked.substr(dash + 1))};
}

// A single range gets 206 with that part, or 416 when it starts past the end. The server library would slice
// the body again and keep the status at 200, so the request's ranges are taken from it once answered here. A
// range conditional on a validator the file no longer has (If-Range) gets the whole file: a date never matches,
// as no file here gives one.
void sendFile(const httplib::Request& request, httplib::Response& response, std::string body,
              const std::string& contentType) {
  const std::string tag = entityTagOf(body);
  response.set_header("ETag", tag);
  const auto range = singleRange(request.get_header_value("Range"));
  const_cast<httplib::Request&>(request).ranges.clear();
  const bool stale = request.has_header("If-Range") && request.get_header_value("If-Range") != tag;
  if (!range || stale) {
    response.set_content(std::move(body), contentType);
    return;
  }
  const std::string total = std::to_string(body.size());
  if (range->first >= body.size() || (range->last && *range->last < range->first)) {
    response.status = 416;
    response.set_header("Content-Range", "bytes */" + total);
    response.set_content(std::string(), contentType);
    return;
  }
  const std::size_t end = std::min(range->last.value_or(body.size() - 1), body.size() - 1);
  response.status = 206;
  response.set_header("Content-Range",
                      "bytes " + std::to_string(range->first) + "-" + std::to_string(end) + "/" + total);
  response.set_content(body.substr(range->first, end - range->first + 1), contentType);
}

void addHeaders(httplib::Response& response, const std::vector<std::pair<std::string, std::string>>& headers) {
  for (const auto& [name, value] : headers) {
    if (name == "Content-Type") response.headers.erase(name);
    response.set_header(name, value);
  }
}

void sendNothing(httplib::Response& response) {
  response.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink&) { return false; });
}

std::string errorReply(std::string_view code, std::string_view info) {
  return boost::json::serialize(boost::json::object{{"rs", 0}, {"head", {{"errCode", code}, {"errInfo", info}}}});
}

// Reads a POST body through the library's content reader, which skips the library's own
// 8 KiB cap on URL-encoded forms; false when the form text is over kFormLimit.
bool readBody(const httplib::ContentReader& reader, httplib::Request& request) {
  if (!request.is_multipart_form_data()) {
    return reader([&request](const char* data, std::size_t length) {
      if (request.body.size() + length > kFormLimit) return false;
      request.body.append(data, length);
      return true;
    });
  }
  httplib::MultipartFormDataItems parts;
  const bool read = reader(
      [&parts](const httplib::MultipartFormData& part) {
        parts.push_back(part);
        return true;
      },
      [&parts](const char* data, std::size_t length) {
        parts.back().content.append(data, length);
        return true;
      });
  for (auto& part : parts) request.files.emplace(part.name, std::move(part));
  return read;
}

}  // namespace

std::multimap<std::string, std::string> queryParams(std::string_view query) {
  httplib::Params params;
  httplib::detail::parse_query_text(std::string(query), params);
  return {params.begin(), params.end()};
}

ForumSite::ForumSite(std::filesystem::path dataDir)
    : db_((std::filesystem::create_directories(dataDir), dataDir / "forum-site.sqlite")),
      server_(std::make_unique<httplib::Server>()) {
  registerHandlers(*this);
  // Clients keep connections open between requests, each holding a worker while it idles; on a
  // kept connection a reply's second write must not wait for the client's delayed ACK.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(1000);
  server_->set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    listening_ = sock;
  });
  server_->Get(".*", [this](const httplib::Request& q, httplib::Response& s) { serve(q, s); });
  server_->set_payload_max_length(kBodyLimit);
  server_->Post(".*", [this](const httplib::Request& q, httplib::Response& s, const httplib::ContentReader& reader) {
    httplib::Request request = q;
    if (readBody(reader, request)) return serve(request, s);
    s.status = 413;
    s.set_header("Connection", "close");  // the rest of the body is never read
    s.set_content(errorReply("413", "request body too large"), "application/json");
  });
}

ForumSite::~ForumSite() { stop(); }

void ForumSite::start(int port) {
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else if (server_->bind_to_port("127.0.0.1", port)) {
    port_ = port;
  } else {
    port_ = -1;
  }
  if (port_ < 0) throw std::runtime_error("the forum site cannot listen on 127.0.0.1");
  // The server library queues five connections; a site that stalls (stopped, or every worker busy) would drop
  // the rest unseen, where a real one queues them and answers once it goes on.
  ::listen(listening_, SOMAXCONN);
  db().setSiteBase(baseUrl());
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop that came before the accept loop started would be lost, so wait for it.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < bound) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ForumSite::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

int ForumSite::port() const { return port_; }

std::string ForumSite::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string ForumSite::routeKey(std::string_view urlKeyOrPath) {
  const std::string address =
      urlKeyOrPath.starts_with(kUrlKeyPrefix) ? addressOfKey(urlKeyOrPath) : std::string(urlKeyOrPath);
  const std::string_view target = withoutOrigin(address);
  const auto mark = target.find('?');
  if (mark == std::string_view::npos) return std::string(target);
  return keyOf(target.substr(0, mark), firstValue(queryParams(target.substr(mark + 1)), "r"));
}

void ForumSite::inject(std::string_view urlKeyOrPath, Injection injection) {
  std::lock_guard lock(mutex_);
  if (injection.held) holding_ = true;
  injections_[routeKey(urlKeyOrPath)] = std::move(injection);
}

void ForumSite::clearInjections() {
  {
    std::lock_guard lock(mutex_);
    injections_.clear();
  }
  releaseHeld();
}

void ForumSite::releaseHeld() {
  {
    std::lock_guard lock(mutex_);
    holding_ = false;
    stalled_ = false;
  }
  wake_.notify_all();
}

void ForumSite::stall() {
  std::lock_guard lock(mutex_);
  holding_ = true;
  stalled_ = true;
}

std::vector<RecordedRequest> ForumSite::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> ForumSite::requestsTo(std::string_view urlKeyOrPath) const {
  const std::string key = routeKey(urlKeyOrPath);
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> matching;
  for (const auto& r : requests_) {
    if (keyOf(r.path, r.route) == key) matching.push_back(r);
  }
  return matching;
}

void ForumSite::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void ForumSite::route(std::string_view urlKeyOrPath, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[routeKey(urlKeyOrPath)] = std::move(handler);
}

SiteDb& ForumSite::db() { return db_; }

std::optional<Injection> ForumSite::takeInjection(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto found = injections_.find(key);
  if (found == injections_.end()) return std::nullopt;
  Injection injection = found->second;
  if (found->second.times > 0 && --found->second.times == 0) injections_.erase(found);
  return injection;
}

std::optional<ForumSite::Handler> ForumSite::handlerFor(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = handlers_.find(key);
  return found == handlers_.end() ? std::nullopt : std::optional<Handler>(found->second);
}

void ForumSite::routeFiles(std::string_view pathPrefix, FileHandler handler) {
  std::lock_guard lock(mutex_);
  const bool routed = pathPrefix.find('?') != std::string_view::npos;
  fileHandlers_.emplace_back(routed ? routeKey(pathPrefix) : std::string(pathPrefix), std::move(handler));
}

std::optional<ForumSite::FileHandler> ForumSite::fileHandlerFor(const std::string& path, const std::string& key) const {
  std::lock_guard lock(mutex_);
  for (const auto& [prefix, handler] : fileHandlers_) {
    const bool routed = prefix.find('?') != std::string::npos;
    // The root is one page, not the start of every path.
    const bool matches = routed ? key == prefix : prefix == "/" ? path == "/" : path.starts_with(prefix);
    if (matches) return handler;
  }
  return std::nullopt;
}

bool ForumSite::waitUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, delay, [this] { return stopping_; });
}

bool ForumSite::waitUntilReleased() {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::minutes(1), [this] { return stopping_ || !holding_; });
  return !stopping_;
}

void ForumSite::serve(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest r = recorded(request);
  const std::string key = keyOf(r.path, r.route);
  bool stalled = false;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(r);
    stalled = stalled_;
  }
  if (stalled && !waitUntilReleased()) {
    sendNothing(response);
    return;
  }
  const auto injection = takeInjection(key);
  if (injection && ((injection->delay.count() > 0 && !waitUnlessStopping(injection->delay)) ||
                    (injection->held && !waitUntilReleased()))) {
    sendNothing(response);
    return;
  }
  if (injection && injection->dropConnection) {
    sendNothing(response);
    return;
  }
  std::string body;
  response.status = 200;
  // An injected body or failure status stands in for a file too; a delay alone still serves it.
  const bool replaced = injection && (injection->body || injection->status != 200);
  if (const auto files = fileHandlerFor(r.path, key); files && !replaced) {
    if (auto file = (*files)(r)) {
      if (!file->location.empty()) {
        response.set_redirect(file->location, file->redirectStatus);
        response.set_content(std::move(file->body), file->contentType);
      } else if (injection && injection->truncate) {
        response.set_header("ETag", entityTagOf(file->body));
        sendTruncated(response, std::move(file->body));
      } else {
        sendFile(request, response, std::move(file->body), file->contentType);
      }
    } else {
      response.status = 404;
      response.set_content(errorReply("404", "no such file: " + r.path), "application/json");
    }
    return;
  }
  if (injection && injection->body) {
    body = *injection->body;
  } else if (const auto handler = handlerFor(key)) {
    try {
      body = boost::json::serialize((*handler)(r));
    } catch (const std::exception& error) {
      response.status = 500;
      body = errorReply("500", error.what());
    }
  } else {
    response.status = 404;
    body = errorReply("404", "no such request: " + key);
  }
  if (replaced) response.status = injection->status;
  if (injection && injection->truncate) {
    sendTruncated(response, std::move(body));
    return;
  }
  sendReply(request, response, std::move(body), injection && injection->gzip);
  if (injection) addHeaders(response, injection->headers);
}

}  // namespace forumsite
