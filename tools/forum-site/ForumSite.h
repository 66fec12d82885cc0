#pragma once
// The local forum site: answers the client's requests over HTTP on 127.0.0.1 from SQLite
// demo data, records every request, and lets tests inject faults per route.
#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SiteDb.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace forumsite {

struct FilePart {
  std::string name, filename, contentType, content;
};

struct RecordedRequest {
  std::string method, path, route /* the "r" query value or "" */, query, body;
  std::multimap<std::string, std::string> fields /* url-encoded and multipart text fields */, headers;
  std::vector<FilePart> files;
  int remotePort = 0;  // the client's end of the connection: equal ports, one kept connection
};

struct Injection {
  std::optional<std::string> body{};  // replaces the handler's reply
  int status = 200;
  std::chrono::milliseconds delay{0};
  bool held = false;            // waits for releaseHeld() (at most a minute) before answering
  bool truncate = false;        // announces the whole body, sends half, closes
  bool dropConnection = false;  // closes before any reply body
  bool gzip = false;            // sends the body gzip-encoded
  int times = -1;               // -1: every request
  std::vector<std::pair<std::string, std::string>> headers{};  // reply headers added, a Content-Type replaced
};

// A reply that is not JSON: a picture or another stored file.
struct RawReply {
  std::string contentType, body;
  std::string location{};  // when set, a redirect to this address
  int redirectStatus = 302;
};

// The decoded key=value pairs of a query or a URL-encoded body.
std::multimap<std::string, std::string> queryParams(std::string_view query);

class ForumSite {
 public:
  explicit ForumSite(std::filesystem::path dataDir);
  ~ForumSite();
  ForumSite(const ForumSite&) = delete;
  ForumSite& operator=(const ForumSite&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free one.
  void start(int port = 0);
  void stop();
  int port() const;
  std::string baseUrl() const;  // http://127.0.0.1:<port>

  // A URL key of resources/urlAddressList.json or a literal path ("/a/b.do", "/x.php?r=m/a").
  void inject(std::string_view urlKeyOrPath, Injection injection);
  // Clearing the injections releases held replies too.
  void clearInjections();
  // Held replies, waiting or still to come, answer now; a stall ends.
  void releaseHeld();
  // Every request from now on is taken and held unanswered, as by a stopped site, until releaseHeld() (at most a
  // minute each).
  void stall();
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requestsTo(std::string_view urlKeyOrPath) const;
  void clearRequests();

  using Handler = std::function<boost::json::value(const RecordedRequest&)>;
  void route(std::string_view urlKeyOrPath, Handler handler);

  // Files under a path prefix ("/" is the root page alone), or at one routed address ("/x.php?r=m/a") (GET or
  // POST); a handler that gives nothing answers 404.
  using FileHandler = std::function<std::optional<RawReply>(const RecordedRequest&)>;
  void routeFiles(std::string_view pathPrefix, FileHandler handler);

  SiteDb& db();

  // The route key of a URL key or path: the path, plus "?r=" and the route when it has one.
  static std::string routeKey(std::string_view urlKeyOrPath);

 private:
  void serve(const httplib::Request& request, httplib::Response& response);
  std::optional<Injection> takeInjection(const std::string& key);
  std::optional<Handler> handlerFor(const std::string& key) const;
  std::optional<FileHandler> fileHandlerFor(const std::string& path, const std::string& key) const;
  bool waitUnlessStopping(std::chrono::milliseconds delay);
  bool waitUntilReleased();

  SiteDb db_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int listening_ = -1;  // the listening socket, once bound
  bool stopping_ = false;
  bool holding_ = false;
  bool stalled_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a stop or a release
  std::map<std::string, Handler> handlers_;
  std::vector<std::pair<std::string, FileHandler>> fileHandlers_;
  std::map<std::string, Injection> injections_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace forumsite
