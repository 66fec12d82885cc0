// Services that are not the forum: the app-builder's topic search and the WeChat
// code-for-token exchange.
#include "ForumSite.h"
#include "SiteReplies.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"

#include <openssl/evp.h>

#include <algorithm>

namespace forumsite {
namespace {

using R = SiteReplies;

void createAppBuilderTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS search_topics (topic_id INTEGER PRIMARY KEY, board_id INTEGER, title TEXT, "
      "subject TEXT, user_id INTEGER, user_nick_name TEXT, hits INTEGER, replies INTEGER, last_reply_date TEXT, "
      "essence INTEGER DEFAULT 0, top INTEGER DEFAULT 0, pic_path TEXT DEFAULT '')");
  db.exec("CREATE TABLE IF NOT EXISTS wechat_tokens (access_token TEXT PRIMARY KEY, openid TEXT NOT NULL)");
  if (!db.query("SELECT 1 FROM search_topics LIMIT 1").empty()) return;
  db.exec(
      "INSERT INTO search_topics VALUES "
      "(1, 1, '新人报到，请多关照', '大家好，我是小明，刚来论坛', 2, '小明', 120, 5, '1700000000000', 0, 0, ''), "
      "(2, 2, '周末去颐和园拍照', '有一起的吗？带上三脚架', 3, '小红', 88, 12, '1700000100000', 0, 0, ''), "
      "(3, 1, '论坛规则（必读）', '请文明发言，禁止广告', 1, '霍尔凡管理员', 999, 0, '1699990000000', 0, 1, ''), "
      "(4, 3, '摄影器材推荐', '新手入门用什么相机好', 4, '阿强', 45, 3, '1700000200000', 0, 0, ''), "
      "(5, 3, '霍尔凡摄影大赛开始报名，欢迎各位会员带作品参加，截止到月底', '', 1, '霍尔凡管理员', 2048, 66, "
      "'1700000300000', 1, 1, '/forum-site/photo/5_xgsize.png'), "
      "(6, 3, '摄影：城墙下的黄昏', '傍晚六点的光最好', 3, '小红', 310, 21, '1700000400000', 0, 1, "
      "'/forum-site/photo/6_xgsize.png')");
  // Enough practice shots for more than one page of the keyword.
  db.transaction([](SiteDb& t) {
    for (int i = 1; i <= 24; ++i) {
      t.run("INSERT INTO search_topics VALUES (?, 3, ?, '每日一张，请大家点评', 4, '阿强', ?, ?, ?, 0, 0, ?)",
            {std::int64_t{100 + i}, "摄影练习第" + std::to_string(i) + "张", std::int64_t{10 + i}, std::int64_t{i % 5},
             std::to_string(1700001000000 + i * 60000), i % 3 == 0 ? "/forum-site/photo/" + std::to_string(i) + "_xgsize.png" : ""});
    }
  });
}

std::string siteForumKey() {
  const auto station = hv::HVResources::readJson("Station-Setting.json");
  return station ? hv::textIfPresent(hv::hv_getObjectForKey(*station, "ForumKey")).value_or("") : "";
}

boost::json::value search(const ForumSite& site, SiteDb& db, const RecordedRequest& request) {
  if (R::fieldOr(request, "forumKey") != siteForumKey() || R::fieldOr(request, "baseUrl").empty()) {
    return boost::json::object{{"phpResult", R::failure("站点信息不正确")}};
  }
  const auto keyword = R::fieldOr(request, "keyword");
  const auto page = R::pageOf(request);
  // The keyword is a plain text: its "%" and "_" match themselves.
  std::string pattern = "%";
  for (const char c : keyword) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  const auto rows = db.query(
      "SELECT * FROM search_topics WHERE title LIKE ?1 ESCAPE '\\' OR subject LIKE ?1 ESCAPE '\\' "
      "ORDER BY topic_id LIMIT ?2 OFFSET ?3",
      {pattern, page.size + 1, page.offset()});
  boost::json::array list;
  for (std::size_t i = 0; i < rows.size() && static_cast<std::int64_t>(i) < page.size; ++i) {
    auto row = rows[i];
    row["type_id"] = 0;
    row["sort_id"] = 0;
    row["vote"] = 0;
    row["status"] = 1;
    row["hot"] = 0;
    const auto& picture = row["pic_path"];
    if (picture.is_string() && !picture.as_string().empty()) row["pic_path"] = site.baseUrl() + std::string(picture.as_string());
    list.push_back(std::move(row));
  }
  auto result =
      R::success({{"list", std::move(list)}, {"has_next", static_cast<std::int64_t>(rows.size()) > page.size ? 1 : 0}});
  return boost::json::object{{"phpResult", std::move(result)}};
}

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
  const auto openId = "oWx" + sha256Hex("openid:" + code.substr(0, code.find('.'))).substr(0, 25);
  const auto token = sha256Hex("token:" + code);
  bool fresh = true;
  db.transaction([&](SiteDb& t) {
    fresh = t.query("SELECT 1 FROM wechat_tokens WHERE access_token = ?", {token}).empty();
    if (fresh) t.run("INSERT INTO wechat_tokens (access_token, openid) VALUES (?, ?)", {token, openId});
  });
  if (!fresh) return boost::json::object{{"errcode", 40163}, {"errmsg", "code been used"}};
  return boost::json::object{{"access_token", token}, {"expires_in", 7200}, {"refresh_token", sha256Hex("refresh:" + code)},
                             {"openid", openId}, {"scope", "snsapi_userinfo"}};
}

}  // namespace

void registerAppBuilderHandlers(ForumSite& site) {
  SiteDb& db = site.db();
  createAppBuilderTables(db);
  site.route("URL_SUFFIX_SEARCH_TOPIC", [&site, &db](const RecordedRequest& r) { return search(site, db, r); });
  site.route("/sns/oauth2/access_token", [&db](const RecordedRequest& r) { return weChatToken(db, r); });
}

}  // namespace forumsite
