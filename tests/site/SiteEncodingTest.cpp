/*
 * Checks when the local site gzips its replies and that it never does so twice. The requests go
 * through plain libcurl, which leaves the body as it came over the wire, and the two callbacks
 * fill a RawReply with that body and a count of gzip header lines. A test then compares the count
 * with what it expects and unpacks the body with zlib to compare it with the plain text.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>

#include "ForumSite.h"
#include "support/SiteTest.h"

namespace {

struct RawReply {
  int gzipHeaders = 0;  // "Content-Encoding: gzip" lines
  std::string body;     // as sent, not decoded
};

// Returns the full byte count because libcurl takes a smaller number as a write error and ends the
// transfer.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// libcurl hands over one complete header line per call, so a header sent twice counts as 2 and
// fails a check for 1.
std::size_t countGzip(char* data, std::size_t size, std::size_t count, void* sink) {
  const std::string line(data, size * count);
  if (line.starts_with("Content-Encoding: gzip")) ++*static_cast<int*>(sink);
  return size * count;
}

std::optional<std::string> gunzip(const std::string& in) {
  z_stream stream{};
  // 15 is the largest window and the added 16 makes zlib accept a gzip wrapper only, so a plain
  // body ends as nullopt.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[16384];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<uInt>(in.size());
  int result = Z_OK;
  // Each pass drains up to 16384 bytes. A body cut short ends the loop too, since inflate reports
  // Z_BUF_ERROR once it can make no progress, and the check for Z_STREAM_END then rejects it.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

class SiteEncodingTest : public hvtest::SiteTest {
 protected:
  // The topic list route, with the encoding as the site sent it.
  RawReply post(bool acceptGzip) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, acceptGzip ? "Accept-Encoding: gzip" : "Accept-Encoding: identity"),
        curl_slist_free_all);
    const std::string address = site().baseUrl() + forumsite::ForumSite::routeKey("URL_SUFFIX_TOPICLIST");
    RawReply reply;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, "boardId=2&page=1&pageSize=20");
    // The header is set by hand, not through CURLOPT_ACCEPT_ENCODING, which would make libcurl
    // decode the body before keep() sees it.
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "127.0.0.1");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, countGzip);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply.gzipHeaders);
    EXPECT_EQ(curl_easy_perform(curl.get()), CURLE_OK);
    return reply;
  }
};

TEST_F(SiteEncodingTest, RepliesAreGzipEncodedOnceWhenTheClientTakesItAndTheyAreWorthIt) {
  const RawReply list = post(true);
  ASSERT_EQ(list.gzipHeaders, 1);
  const auto decoded = gunzip(list.body);
  ASSERT_TRUE(decoded);
  EXPECT_GT(decoded->size(), 1024u);
  EXPECT_TRUE(decoded->starts_with("{"));

  const RawReply plain = post(false);
  EXPECT_EQ(plain.gzipHeaders, 0);
  EXPECT_EQ(plain.body, *decoded);

  // At 21 bytes this body goes out plain although the client takes gzip.
  const std::string tiny = R"({"rs":1,"list":[1,2]})";
  site().inject("URL_SUFFIX_TOPICLIST", {.body = tiny, .times = 1});
  const RawReply small = post(true);
  EXPECT_EQ(small.gzipHeaders, 0);
  EXPECT_EQ(small.body, tiny);
}

TEST_F(SiteEncodingTest, AnInjectedGzipReplyIsEncodedOnceWhateverTheClientTakes) {
  const std::string tiny = R"({"rs":1,"list":[1,2]})";
  for (const bool acceptGzip : {true, false}) {
    site().inject("URL_SUFFIX_TOPICLIST", {.body = tiny, .gzip = true, .times = 1});
    const RawReply reply = post(acceptGzip);
    EXPECT_EQ(reply.gzipHeaders, 1) << acceptGzip;
    // A failed gunzip gives nullopt, which is unequal to the text, so it fails here without a
    // separate check.
    EXPECT_EQ(gunzip(reply.body), tiny) << acceptGzip;
  }
}

}  // namespace
