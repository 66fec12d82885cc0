// Services that are not the forum: the app-builder's topic search and the WeChat
// code-for-token exchange.
#include "ForumSite.h"
#include "SiteReplies.h"
#include "SiteTopics.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

#include <openssl/evp.h>

#include <algorithm>

namespace forumsite {
namespace {

using R = SiteReplies;

// Answers two calls: a paged keyword search over the forum's topics, and a token exchange that
// takes a one-time code. The search narrows the topics in SQL, filters them again with mentions
// and only then cuts out the page. The exchange derives its openid and tokens from the code by
// hashing, and a row in wechat_tokens marks a code as used. The table has to exist before the
// first exchange, so registration creates it ahead of the routes.
void createAppBuilderTables(SiteDb& db) {
  db.exec("CREATE TABLE IF NOT EXISTS wechat_tokens (access_token TEXT PRIMARY KEY, openid TEXT NOT NULL)");
}

// Whether the topic's title or a text of its opening post holds the keyword (the stored post is JSON, so a
// match in it may be one of its keys or addresses).
bool mentions(ForumSite& site, const boost::json::object& topic, const std::string& keyword) {
  // A hit in the title settles it, so the post's JSON is unpacked only for topics whose title
  // lacks the keyword.
  if (std::string_view(topic.at("title").as_string()).find(keyword) != std::string_view::npos) return true;
  for (const auto& item : SiteTopics::contentForReply(site, std::string(topic.at("content").as_string()))) {
    const auto* object = item.if_object();
    const auto* text = object ? object->if_contains("infor") : nullptr;
    // text is null whenever object is null, so testing text first also guards the use of object.
    // Only items of type 0 with a string in "infor" can match.
    if (text && text->is_string() && hv::integerOf(object->if_contains("type")) == 0 &&
        std::string_view(text->get_string()).find(keyword) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::string siteForumKey() {
  const auto station = hv::HVResources::readJson("Station-Setting.json");
  return station ? hv::textIfPresent(hv::hv_getObjectForKey(*station, "ForumKey")).value_or("") : "";
}

boost::json::value search(ForumSite& site, SiteDb& db, const RecordedRequest& request) {
  if (R::fieldOr(request, "forumKey") != siteForumKey() || R::fieldOr(request, "baseUrl").empty()) {
    return boost::json::object{{"phpResult", R::failure("站点信息不正确")}};
  }
  const auto keyword = R::fieldOr(request, "keyword");
  const auto page = R::pageOf(request);
  // The keyword is a plain text: its "%" and "_" match themselves.
  std::string pattern = "%";
  // The backslash is escaped too, since the query names it as its ESCAPE character. The keyword
  // "50%_a" becomes the pattern "%50\%\_a%".
  for (const char c : keyword) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  // The forum's own topics, the latest reply first.
  const auto candidates = db.query(
      "SELECT t.*, p.content FROM topics t JOIN posts p ON p.topic_id = t.id AND p.is_main = 1 "
      "WHERE t.title LIKE ?1 ESCAPE '\\' OR p.content LIKE ?1 ESCAPE '\\' ORDER BY t.last_reply DESC, t.id DESC",
      {pattern});
  // LIKE sees the stored JSON and ignores ASCII case, so it lets through rows that mentions then
  // drops; the final match is case-sensitive. An empty keyword keeps every candidate.
  std::vector<boost::json::object> rows;
  for (const auto& topic : candidates) {
    if (mentions(site, topic, keyword)) rows.push_back(topic);
  }
  boost::json::array list;
  const auto first = static_cast<std::size_t>(page.offset());
  // Paging happens after the filter, because a LIMIT in the query would also count the rows
  // mentions drops. With first = 20, a page size of 10 and 25 rows, indexes 20 to 24 are listed
  // and has_next is 0; a page past the end gives an empty list.
  for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(page.size); ++i) {
    auto row = SiteTopics::listItem(site, rows[i], 0);
    row["type_id"] = rows[i].at("type_id");
    row["sort_id"] = rows[i].at("sort_id");
    row["status"] = 1;
    list.push_back(std::move(row));
  }
  const bool more = rows.size() > first + static_cast<std::size_t>(page.size);
  auto result = R::success({{"list", std::move(list)}, {"has_next", more ? 1 : 0}});
  return boost::json::object{{"phpResult", std::move(result)}};
}

// Writes two lowercase digits per byte, the high half first, so the byte 0xA7 becomes "a7" and a
// SHA-256 digest becomes 64 characters.
std::string sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 0x0F];
  }
  return hex;
}

std::string weChatSecret() {
  const auto setting = hv::HVResources::readJson("WeChat-Setting.json");
  return setting ? hv::textIfPresent(hv::hv_getObjectForKey(*setting, "fr_wechat_secret")).value_or("") : "";
}

// Each authorization code works once. A demo code names its person before the first "."
// ("alice.1", "alice.2"), so one person can log in again with a fresh code.
boost::json::value weChatToken(SiteDb& db, const RecordedRequest& request) {
  const auto code = R::fieldOr(request, "code");
  if (R::fieldOr(request, "appid") != hv::HVGetInfoDicKeyWithStr("fr_wechat_appid") ||
      R::fieldOr(request, "secret") != weChatSecret()) {
    return boost::json::object{{"errcode", 40125}, {"errmsg", "invalid appsecret"}};
  }
  if (code.empty() || R::fieldOr(request, "grant_type") != "authorization_code") {
    return boost::json::object{{"errcode", 40029}, {"errmsg", "invalid code"}};
  }
  // "alice.1" and "alice.2" both hash "openid:alice" and so share one openid of 28 characters.
  // Without a dot, find gives npos and the whole code names the person.
  const auto openId = "oWx" + sha256Hex("openid:" + code.substr(0, code.find('.'))).substr(0, 25);
  // Hashes the full code, so the same code leads to the same token again. That lets the stored
  // token show that the code was used.
  const auto token = sha256Hex("token:" + code);
  bool fresh = true;
  // Lookup and insert share one transaction, and the refusals above come before it, so a request
  // with a wrong appid or grant type does not use up its code.
  db.transaction([&](SiteDb& t) {
    fresh = t.query("SELECT 1 FROM wechat_tokens WHERE access_token = ?", {token}).empty();
    if (fresh) t.run("INSERT INTO wechat_tokens (access_token, openid) VALUES (?, ?)", {token, openId});
  });
  if (!fresh) return boost::json::object{{"errcode", 40163}, {"errmsg", "code been used"}};
  return boost::json::object{{"access_token", token}, {"expires_in", 7200}, {"refresh_token", sha256Hex("refresh:" + code)},
                             {"openid", openId}, {"scope", "snsapi_userinfo"}};
}

}  // namespace

// The routes keep references to the site and its database, so both must outlive them.
void registerAppBuilderHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createAppBuilderTables(db);
  site.route("URL_SUFFIX_SEARCH_TOPIC", [&site, &db](const RecordedRequest& r) { return search(site, db, r); });
  site.route("/sns/oauth2/access_token", [&db](const RecordedRequest& r) { return weChatToken(db, r); });
}

}  // namespace forumsite
