/*
 * Drives the request layer against a local test site that records what arrives and can delay, cut,
 * drop or replace its replies. A request code is resolved to an address, the body goes out as a
 * form, and the reply comes back as a map. The tests keep two outcomes apart: an answer that is
 * not a map gives an empty map, while an exchange that failed or outgrew a limit gives the failure
 * map. Further tests cover retries, whether a lost request may be repeated, range validators, gzip
 * and uploads.
 */
#include "core/HVHttpPostRequest.h"
#include "core/HVHttpRequest.h"
#include "core/HVHttpTransport.h"
#include "core/HVJson.h"
#include "core/HVUserDefaults.h"
#include "core/VIDAZ_Data.h"
#include "support/SiteTest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Requests made with this code have to arrive at the site under kTopicListKey, so the two must be
// kept matching.
constexpr int kTopicList = 49;
constexpr int kUpload = 31;
const char* const kTopicListKey = "URL_SUFFIX_TOPICLIST";

boost::json::object failureMap() { return hv::HVHttpTransport::failureMap(); }

class HVHttpRequestTest : public hvtest::SiteTest {
 protected:
  void serveTopicList(boost::json::value reply) {
    // The reply is captured by value because the handler runs on later requests, after this
    // function has returned.
    site().route(kTopicListKey, [reply](const forumsite::RecordedRequest&) { return reply; });
  }
};

TEST_F(HVHttpRequestTest, SendsTheBodyAsFormFieldsAndReturnsTheReplyMap) {
  serveTopicList(boost::json::object{{"rs", 1}, {"list", boost::json::array{1, 2}}});
  // The number arrives as text and the null field is left out altogether; the title shows that &,
  // = and + survive the escaping.
  const boost::json::object body{{"page", 2}, {"boardId", "7"}, {"title", "你好 a&b=c+d"}, {"skipped", nullptr}};
  const auto reply = hv::HVHttpRequest::requestURLWithPath(kTopicList, body);

  EXPECT_EQ(reply, (boost::json::object{{"rs", 1}, {"list", boost::json::array{1, 2}}}));
  const auto requests = site().requestsTo(kTopicListKey);
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests.front();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.route, "forum/topiclist");
  EXPECT_EQ(r.fields, (std::multimap<std::string, std::string>{{"boardId", "7"}, {"page", "2"}, {"title", "你好 a&b=c+d"}}));
  // Without a stored value no User-Agent is sent at all, not even a library default.
  EXPECT_EQ(r.headers.count("User-Agent"), 0u);
  EXPECT_NE(r.headers.find("Accept-Encoding")->second.find("gzip"), std::string::npos);
  EXPECT_EQ(r.headers.count("Connection"), 0u);
}

// Requests in a row go over one kept connection rather than a handshake each.
TEST_F(HVHttpRequestTest, RequestsInARowShareOneConnection) {
  serveTopicList(boost::json::object{{"rs", 1}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}).size(), 1u);
  const auto requests = site().requestsTo(kTopicListKey);
  ASSERT_EQ(requests.size(), 3u);
  // The client's port identifies its connection, since a new connection made while the old one is
  // open would come from another port.
  EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
  EXPECT_EQ(requests[1].remotePort, requests[2].remotePort);
}

TEST_F(HVHttpRequestTest, SendsTheUserAgentFromUserDefaultsWhenPresent) {
  serveTopicList(boost::json::object{{"rs", 1}});
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::string("Mozilla/5.0 Tessaly"),
                                                       hv::HVUserDefaults::kUserAgentHeader);
  hv::HVHttpRequest::requestURLWithPath(kTopicList, {});
  const auto requests = site().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().headers.find("User-Agent")->second, "Mozilla/5.0 Tessaly");
}

TEST_F(HVHttpRequestTest, RepliesThatAreNotAMapGiveAnEmptyMapWhateverTheStatus) {
  struct Case {
    const char* body;
    int status;
  };
  // These are valid JSON of other kinds, an error page, a map cut short, a text that is not UTF-8
  // and an empty body. Each one is an answer, so the result is the empty map and not the failure
  // map.
  const Case cases[] = {{"[1,2]", 200}, {"42", 200}, {"\"text\"", 200}, {"null", 200},
                        {"<html><body>502 Bad Gateway</body></html>", 502}, {"{\"rs\":1,\"li", 200},
                        {"{\"rs\":\"\xff\xfe\"}", 200}, {"", 200}};
  for (const auto& c : cases) {
    site().inject(kTopicListKey, {.body = c.body, .status = c.status});
    EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}), boost::json::object{}) << c.body;
  }
  // A parser that recursed once per bracket without a limit could exhaust the stack on 100000 of
  // them. Both texts have to be turned down like any other unreadable reply.
  for (const std::string& deep : {std::string(100000, '['), "{\"a\":" + std::string(100000, '[')}) {
    site().inject(kTopicListKey, {.body = deep});
    EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}), boost::json::object{}) << deep.substr(0, 8);
  }
}

TEST_F(HVHttpRequestTest, AMapWithAnErrorStatusIsReturnedAsIs) {
  // The status is not looked at when the body is a map, so the site's own error text reaches the
  // caller.
  site().inject(kTopicListKey, {.body = R"({"rs":0,"head":{"errInfo":"busy"}})", .status = 500});
  const auto reply = hv::HVHttpRequest::requestURLWithPath(kTopicList, {});
  EXPECT_EQ(hv::textOf(hv::hv_getObjectForKey(hv::hv_getObjectForKey(reply, "head"), "errInfo")), "busy");
}

TEST_F(HVHttpRequestTest, ATimeOutIsRetriedOnce) {
  serveTopicList(boost::json::object{{"rs", 1}});
  // The 1.5 second delay outlasts the 0.3 second time-out, but only for one request, so the second
  // attempt gets the served reply.
  site().inject(kTopicListKey, {.delay = 1500ms, .times = 1});
  const auto reply = hv::HVHttpRequest::requestURLWithPath(kTopicList, {}, 0.3, 1);
  EXPECT_EQ(reply, (boost::json::object{{"rs", 1}}));
  EXPECT_EQ(site().requestsTo(kTopicListKey).size(), 2u);
}

TEST_F(HVHttpRequestTest, TimingOutEveryAttemptGivesTheFailureMap) {
  // With no count the delay holds for each attempt. One retry allowed means two requests at the
  // site, and none allowed means one.
  site().inject(kTopicListKey, {.delay = 1500ms});
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}, 0.2, 1), failureMap());
  EXPECT_EQ(site().requestsTo(kTopicListKey).size(), 2u);

  site().clearRequests();
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}, 0.2, 0), failureMap());
  EXPECT_EQ(site().requestsTo(kTopicListKey).size(), 1u);
}

TEST_F(HVHttpRequestTest, BrokenExchangesGiveTheFailureMapWithoutRetry) {
  serveTopicList(boost::json::object{{"rs", 1}, {"text", std::string(4000, 'x')}});
  site().inject(kTopicListKey, {.truncate = true});
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}), failureMap());
  site().inject(kTopicListKey, {.dropConnection = true});
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}), failureMap());
  // Two calls left two requests: unlike a time-out, a broken exchange is not tried again.
  EXPECT_EQ(site().requestsTo(kTopicListKey).size(), 2u);
}

TEST_F(HVHttpRequestTest, ConnectionRefusedGivesTheFailureMapAtOnce) {
  // The address is taken while the site still runs and set again once it has stopped, so the
  // request goes to a port where nobody listens.
  const std::string base = site().baseUrl();
  site().stop();
  hv::VIDAZ_Data::sharedVIDAZ_Data().setSiteBase(base);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}, 10, 3), failureMap());
  // Five seconds is less than a single 10 second time-out, so passing shows that the refusal is
  // not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(HVHttpRequestTest, ACodeWithoutAnAddressGivesTheFailureMap) {
  // The code is turned down before anything is sent, which is why the site has recorded nothing.
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(56, {}), failureMap());
  EXPECT_TRUE(site().requests().empty());
}

// The map has no "rs", and the tests on limits below rely on that to tell a failure from a kept
// reply.
TEST_F(HVHttpRequestTest, TheFailureMapHoldsOnlyTheHeadWithTheErrorText) {
  const auto map = failureMap();
  ASSERT_EQ(map.size(), 1u);
  const auto& head = map.at("head").as_object();
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(head.at("errInfo").as_string(), "网络不给力，请稍后再试");
}

// `count` values: a map holding "rs" and a list of count - 3 zeros.
std::string valuesReply(std::size_t count) {
  // The three other values are the map, the number under "rs" and the list itself. n zeros with
  // commas between them take 2n - 1 characters, so a count of 5 gives n = 2 and "0,0". The count
  // must be at least 4, because at 3 the unsigned length would wrap around.
  std::string list(2 * (count - 3) - 1, ',');
  for (std::size_t i = 0; i < list.size(); i += 2) list[i] = '0';
  return R"({"rs":1,"list":[)" + list + "]}";
}

TEST_F(HVHttpRequestTest, RepliesOverTheirKindsLimitsGiveTheFailureMap) {
  constexpr int kConfig = 27;
  struct Case {
    int code;
    const char* key;
    std::string body;
    bool kept;
  };
  // The wrapping around the big text is 17 bytes, so the first body is 3 bytes under 4 MiB and the
  // second 17 over. Values are limited as well, at 250000 for a topic list, and the 600000 commas
  // inside a text must not be counted as values. The configuration reply is allowed more of both.
  const Case cases[] = {
      {kTopicList, kTopicListKey, R"({"rs":1,"big":")" + std::string(4u << 20, 'a').substr(20) + "\"}", true},
      {kTopicList, kTopicListKey, R"({"rs":1,"big":")" + std::string(4u << 20, 'a') + "\"}", false},
      {kConfig, "URL_SUFFIX_APP_INIT_CONFIG", R"({"rs":1,"big":")" + std::string(12u << 20, 'a') + "\"}", true},
      {kTopicList, kTopicListKey, valuesReply(250'000), true},
      {kTopicList, kTopicListKey, valuesReply(250'001), false},
      {kTopicList, kTopicListKey, R"({"rs":1,"text":")" + std::string(600'000, ',') + "\"}", true},
      {kConfig, "URL_SUFFIX_APP_INIT_CONFIG", valuesReply(900'000), true},
  };
  for (const auto& c : cases) {
    site().inject(c.key, {.body = c.body, .times = 1});
    const auto reply = hv::HVHttpRequest::requestURLWithPath(c.code, {});
    EXPECT_EQ(reply.contains("rs"), c.kept) << c.key << " " << c.body.size() << " bytes";
    if (!c.kept) {
      EXPECT_EQ(reply, failureMap());
    }
  }
}

// A change sent once may have been made when its whole request left and no answer came; an answer that came
// but outgrew its limit is an answer, a failure of its own.
TEST_F(HVHttpRequestTest, ASendIsTakenAsMaybeMadeOnlyWhenNoAnswerCame) {
  struct Case {
    const char* what;
    forumsite::Injection fault;
    bool lost;
  };
  // The gzipped body is small on the wire and passes the limit only when unpacked; it still counts
  // as an answer, so answerLost stays false. A dropped or cut reply leaves open whether the site
  // acted.
  const Case cases[] = {
      {"answered", {.body = R"({"rs":1})", .times = 1}, false},
      {"answer over the limit", {.body = R"({"rs":1,"big":")" + std::string(4u << 20, 'a') + "\"}", .times = 1}, false},
      {"gzipped answer over the limit once unpacked",
       {.body = R"({"rs":1,"big":")" + std::string(8u << 20, 'a') + "\"}", .gzip = true, .times = 1},
       false},
      {"connection dropped", {.dropConnection = true, .times = 1}, true},
      {"answer cut off", {.truncate = true, .times = 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    site().inject(kTopicListKey, c.fault);
    const auto sent = hv::HVHttpRequest::sendOnceWithPath(kTopicList, {{"content", "x"}}, 10);
    EXPECT_EQ(sent.answerLost, c.lost);
    // Wrapping the word in a string compares the characters; two plain literals would be compared
    // by address.
    if (c.what != std::string("answered")) {
      EXPECT_EQ(sent.reply, failureMap());
    }
  }
}

// A listening socket whose queue of connections is full, as a stopped server's becomes under load: a new
// connection is never made.
class FullQueue {
 public:
  // On Linux a backlog of 0 still leaves room for one connection, which queued_ takes up and
  // nobody accepts. getsockname has to come before connect, because it fills in the port the
  // kernel chose. If any step fails, port_ stays 0 and the test stops on that.
  FullQueue() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* name = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (::bind(listener_, name, size) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, name, &size) != 0 || ::connect(queued_, name, size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~FullQueue() {
    ::close(queued_);
    ::close(listener_);
  }
  // A copy would close the same two descriptors a second time.
  FullQueue(const FullQueue&) = delete;
  FullQueue& operator=(const FullQueue&) = delete;
  int port() const { return port_; }

 private:
  // Both sockets are opened by these initialisers, before the constructor body binds and connects
  // them.
  int listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int queued_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int port_ = 0;
};

// Only a request that never left whole may go again; one whose answer was lost may have been acted on.
TEST_F(HVHttpRequestTest, ARequestThatNeverLeftIsToldFromOneWhoseAnswerWasLost) {
  const FullQueue stopped;
  ASSERT_NE(stopped.port(), 0);
  const std::string path = "/zorvikApi/video/addPraise.json";
  struct Case {
    const char* what;
    std::string address;
    std::optional<forumsite::Injection> fault;
    bool lost, unsent;
  };
  // At most one of lost and unsent is true, and a reply is present exactly when neither is. With
  // the queue full the connection is never made, so no part of the request can have reached the
  // site and sending it again cannot repeat the change.
  const Case cases[] = {
      {"answered", site().baseUrl() + path, std::nullopt, false, false},
      {"connection dropped", site().baseUrl() + path, forumsite::Injection{.dropConnection = true, .times = 1}, true,
       false},
      {"answer cut off", site().baseUrl() + path, forumsite::Injection{.truncate = true, .times = 1}, true, false},
      {"the site's queue full", "http://127.0.0.1:" + std::to_string(stopped.port()) + path, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) site().inject(path, *c.fault);
    const auto delivery = hv::HVHttpTransport::postFormNoticingLoss(c.address, {{"num", "1"}}, 1, 0);
    EXPECT_EQ(delivery.reply.has_value(), !c.lost && !c.unsent);
    EXPECT_EQ(delivery.answerLost, c.lost);
    EXPECT_EQ(delivery.unsent, c.unsent);
  }
}

TEST(HVHttpTransportTest, ARangeNamesTheFilesStrongTagOrADateASecondOlderThanTheReply) {
  struct Case {
    const char* what;
    hv::HVHttpTransport::ReplyHeaders headers;
    std::optional<std::string> validator;
  };
  const std::string modified = "Tue, 15 Dec 2026 10:00:00 GMT";
  // A strong tag wins over the date. A weak tag is passed over and the date used instead, but only
  // when the reply's own date is later: dates count whole seconds, so a file changed in the second
  // of the reply could change again under the same date. Without a reply date that cannot be ruled
  // out, so there is no validator.
  const Case cases[] = {
      {"a tag", {{"etag", "\"ab1\""}, {"last-modified", modified}}, "\"ab1\""},
      {"a weak tag and an older date",
       {{"etag", "W/\"ab1\""}, {"last-modified", modified}, {"date", "Tue, 15 Dec 2026 10:00:01 GMT"}},
       modified},
      {"a date as new as the reply", {{"last-modified", modified}, {"date", modified}}, std::nullopt},
      {"a date and no reply date", {{"last-modified", modified}}, std::nullopt},
      {"an unquoted tag", {{"etag", "ab1"}}, std::nullopt},
      {"a date that is not one", {{"last-modified", "soon"}, {"date", modified}}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hv::HVHttpTransport::rangeValidator(c.headers), c.validator) << c.what;
  }
}

TEST_F(HVHttpRequestTest, GzipRepliesAreDecodedAndBoundedOnceDecoded) {
  site().inject(kTopicListKey, {.body = R"({"rs":1,"list":[1,2]})", .gzip = true, .times = 1});
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}),
            (boost::json::object{{"rs", 1}, {"list", boost::json::array{1, 2}}}));

  std::string bomb = ",{}";
  while (bomb.size() < (64u << 20)) bomb += bomb;
  // Doubling a 3-byte piece stops at 96 MiB, and the cut to a multiple of 3 falls between whole
  // pieces, so the text stays a valid array. Parsed, it would give the empty map as other arrays
  // do; the failure map therefore shows that the limit on the unpacked size took effect.
  bomb.resize((20u << 20) * 3);  // 60 MiB
  site().inject(kTopicListKey, {.body = "[{}" + bomb + "]", .gzip = true, .times = 1});
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(kTopicList, {}), failureMap());
}

TEST_F(HVHttpRequestTest, UploadsSendEveryBlockInOrderWithTheBodyInTheAddress) {
  site().route("URL_SUFFIX_SEND_ATTACHMENTEX", [](const forumsite::RecordedRequest&) {
    return boost::json::object{{"rs", 1}};
  });
  // An upload carries only file parts in its request body. These values travel in the query next
  // to the route's own "r", which is why the form fields are expected to be empty.
  const boost::json::object body{{"type", "image"}, {"module", "forum"}, {"note", "a&b=c 你"}};
  const auto reply =
      hv::HVHttpPostRequest::formPostRequestWithPath(kUpload, body, 180, {"one", "two", "three"}, "uploadFile[]");

  EXPECT_EQ(reply, (boost::json::object{{"rs", 1}}));
  const auto requests = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests.front();
  ASSERT_EQ(r.files.size(), 3u);
  const char* contents[] = {"one", "two", "three"};
  // All parts share one field name and one file name, so only their order tells the blocks apart.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.files[i].name, "uploadFile[]");
    EXPECT_EQ(r.files[i].filename, "1.jpg");
    EXPECT_EQ(r.files[i].contentType, "image/jpeg");
    EXPECT_EQ(r.files[i].content, contents[i]);
  }
  EXPECT_TRUE(r.fields.empty());
  const auto query = forumsite::queryParams(r.query);
  EXPECT_EQ(query, (std::multimap<std::string, std::string>{
                       {"module", "forum"}, {"note", "a&b=c 你"}, {"r", "forum/sendattachmentex"}, {"type", "image"}}));
}

TEST_F(HVHttpRequestTest, UploadsNameTheirPartsByType) {
  struct Case {
    boost::json::object body;
    const char* fileName;
  };
  // Only the text "audio" changes the file name; a missing type or one that is not text falls back
  // to the image name.
  const Case cases[] = {{{{"type", "audio"}}, "1.mp3"}, {{{"type", "image"}}, "1.jpg"}, {{}, "1.jpg"}, {{{"type", 1}}, "1.jpg"}};
  for (const auto& c : cases) {
    site().clearRequests();
    hv::HVHttpPostRequest::formPostRequestWithPath(kUpload, c.body, 30, {"clip"}, "uploadFile[]");
    const auto requests = site().requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests.front().files.size(), 1u);
    EXPECT_EQ(requests.front().files.front().filename, c.fileName);
    EXPECT_EQ(requests.front().files.front().contentType, "image/jpeg");
  }
}

TEST_F(HVHttpRequestTest, UploadsAreNotRetried) {
  // A time-out long enough for a loaded machine's site to take the whole upload in, so the one attempt is seen.
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.delay = 5s});
  EXPECT_EQ(hv::HVHttpPostRequest::formPostRequestWithPath(kUpload, {}, 1.5, {"x"}, "uploadFile[]"), failureMap());
  EXPECT_EQ(site().requests().size(), 1u);
}

}  // namespace
