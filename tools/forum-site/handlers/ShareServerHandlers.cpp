// The share server and its picture upload server: a member per device id and app key, six social sites with
// drawn icons, the member's bindings (made on each site's authorization page), the shares it forwards and the
// pictures uploaded for them. Requests for another device's member are refused.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ForumSite.h"
#include "SitePictures.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// Ties bindings, shares and uploaded pictures to a member id found from the device and app key.
// The usual path runs from siteList, which hands out the bind address, through bindPage, which
// writes the binding, to shareTo, which wants an unexpired binding for each chosen site. Uploaded
// pictures are kept as hex text and turned back into bytes when fetched, while site icons are
// drawn on request. The JSON handlers refuse with a code and a reason; the file routes return an
// empty result for what they can't serve.
constexpr std::string_view kSharePicturePath = "/share/pic/";
constexpr std::string_view kBindPath = "/share/bind/";
// Counted in UTF-16 units rather than bytes or characters; utf16Units does the counting.
constexpr std::size_t kMaxContentUnits = 140;

struct SocialSite {
  int id;
  const char* name;
};
// These ids are stored in share_bindings, arrive as "mark" and in "ids", and choose the icon's
// seed, so changing one detaches the bindings already made for that site.
constexpr SocialSite kSites[] = {{1, "云雀微博"}, {2, "鹊桥空间"}, {3, "竹林日志"},
                                 {4, "灯塔社区"}, {5, "松果相册"}, {6, "石榴圈"}};

// The UNIQUE pair is what lets memberOf insert blindly and still keep one member per device and
// app key. The key of share_bindings likewise allows one binding per member and site, which the
// replace in bindPage relies on.
void createShareServerTables(SiteDb& db) {
  db.exec(R"(
    CREATE TABLE IF NOT EXISTS share_members (id INTEGER PRIMARY KEY, device TEXT, app_key TEXT,
                                              UNIQUE (device, app_key));
    CREATE TABLE IF NOT EXISTS share_bindings (member_id INTEGER, site_id INTEGER, expired INTEGER DEFAULT 0,
                                               PRIMARY KEY (member_id, site_id));
    CREATE TABLE IF NOT EXISTS share_posts (id INTEGER PRIMARY KEY, member_id INTEGER, ids TEXT, content TEXT,
                                            pic_path TEXT, share_url TEXT);
    CREATE TABLE IF NOT EXISTS share_pictures (id INTEGER PRIMARY KEY, member_id INTEGER, hex TEXT);
  )");
}

// A form field wins over a query parameter of the same name, and a name found in neither gives
// empty text. The query matters for the authorization links, which carry mark and userId there.
std::string shareParam(const RecordedRequest& request, const std::string& name) {
  if (const auto field = request.fields.find(name); field != request.fields.end()) return field->second;
  const auto query = queryParams(request.query);
  const auto value = query.find(name);
  return value == query.end() ? std::string() : value->second;
}

// The whole text must be one number: "12a", " 5", "+5", empty text and values too large for 64
// bits give nothing, while "-3" gives -3.
std::optional<std::int64_t> integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The member of the asking device and app, made on first sight.
std::int64_t memberOf(SiteDb& db, const RecordedRequest& request) {
  const json::array key{shareParam(request, "imei"), shareParam(request, "appKey")};
  // Does nothing when the pair is already there, so the query below finds exactly one row and
  // at(0) holds for new and known devices alike.
  db.run("INSERT OR IGNORE INTO share_members (device, app_key) VALUES (?, ?)", key);
  return db.query("SELECT id FROM share_members WHERE device = ? AND app_key = ?", key).at(0).at("id").as_int64();
}

// Says only that a binding exists, not that it is still valid. An expired one counts as bound,
// which lets shareTo answer it with its own code.
bool bound(SiteDb& db, std::int64_t member, std::int64_t site) {
  return !db.query("SELECT 1 FROM share_bindings WHERE member_id = ? AND site_id = ?", {member, site}).empty();
}

// The shared form of a refusal. An expired binding is told apart by 10005, which shareTo returns
// itself and without a reason.
json::object refused(std::string reason) { return {{"rs", 10007}, {"reason", std::move(reason)}}; }

std::size_t utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (const unsigned char byte : text) {
    // Continuation bytes are skipped, so each character counts once, at its lead byte. A lead of
    // 0xF0 or above starts a four-byte character, which takes two units in UTF-16: a letter, a
    // Chinese character and an emoji give 1 + 1 + 2 = 4. This expects valid UTF-8.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

json::value siteList(ForumSite& site, const RecordedRequest& request) {
  const auto member = memberOf(site.db(), request);
  json::array list;
  for (const auto& social : kSites) {
    // The picture path keeps the size placeholder as it is. picture reads only the number before
    // the underscore, so each size name leads to the same 60 by 60 icon.
    list.push_back({{"id", social.id},
                    {"name", social.name},
                    {"picPath", "site" + std::to_string(social.id) + "_xgsize.png"},
                    {"bindUrl", std::string(kBindPath) + "site.jsp"},
                    {"bind", bound(site.db(), member, social.id) ? 1 : 0}});
  }
  return json::object{{"rs", 1},
                      {"baseUrl", site.baseUrl() + std::string(kSharePicturePath)},
                      {"domainUrl", site.baseUrl()},
                      {"shareUrl", site.baseUrl() + "/download"},
                      {"content", "霍尔凡论坛手机客户端，随时随地逛论坛"},
                      {"userId", member},
                      {"list", std::move(list)}};
}

// ",2,5," : each id bound by the member, none expired.
json::value shareTo(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto member = memberOf(db, request);
  const std::string ids = shareParam(request, "ids"), content = shareParam(request, "content");
  if (utf16Units(content) > kMaxContentUnits) return refused("分享内容超过140字");
  std::vector<std::int64_t> sites;
  // Empty fields are skipped, so the outer commas do no harm. For ",2,5," the fields are empty,
  // "2" and "5"; then at is 5, the length of the text, and the loop ends.
  for (std::size_t at = 0; at < ids.size();) {
    const auto comma = ids.find(',', at);
    const std::string field = ids.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!field.empty()) {
      const auto id = integer(field);
      // A field that is no number and a site that isn't bound get the same refusal, which names
      // the field.
      if (!id || !bound(db, member, *id)) return refused("未绑定的网站：" + field);
      sites.push_back(*id);
    }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (sites.empty()) return refused("没有选择网站");
  // Expiry is checked only once every id has proved to be bound, so a list with an unbound site
  // gets 10007 even if another site in it has expired. It is also why at(0) finds a row here.
  for (const auto id : sites) {
    const auto rows = db.query("SELECT expired FROM share_bindings WHERE member_id = ? AND site_id = ?", {member, id});
    if (rows.at(0).at("expired").as_int64() != 0) return json::object{{"rs", 10005}};
  }
  // Reached only after all checks, so a refused share leaves no row. The ids are kept as they were
  // sent, commas included.
  db.run("INSERT INTO share_posts (member_id, ids, content, pic_path, share_url) VALUES (?, ?, ?, ?, ?)",
         {member, ids, content, shareParam(request, "picPath"), shareParam(request, "shareUrl")});
  return json::object{{"rs", 1}};
}

json::value unbind(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto member = memberOf(db, request);
  // An empty optional never equals a member id, so a missing or malformed userId is refused along
  // with somebody else's.
  if (integer(shareParam(request, "userId")) != member) return refused("不能解除别人的绑定");
  const auto mark = integer(shareParam(request, "mark"));
  // Once the row is gone this also answers a repeated request, so unbinding the same site twice is
  // refused the second time.
  if (!mark || !bound(db, member, *mark)) return refused("该网站没有绑定");
  db.run("DELETE FROM share_bindings WHERE member_id = ? AND site_id = ?", {member, *mark});
  return json::object{{"rs", 1}};
}

std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The unsigned type matters: as a signed char, a byte of 0x80 or more would be negative and
  // index outside the digits.
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string bytesOf(std::string_view hex) {
  std::string bytes;
  // Stops before a lone last digit, so "ffd8" gives two bytes and "ffd" gives one. std::stoi
  // throws on text that isn't hex, so the input should come from hexOf.
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  }
  return bytes;
}

// Looks at the start and end markers only. The length test matters because the four bytes FF D8 FF
// D9 would otherwise pass, with one FF serving both markers.
bool looksLikeJpeg(std::string_view bytes) {
  return bytes.size() > 4 && bytes.starts_with("\xFF\xD8\xFF") && bytes.ends_with("\xFF\xD9");
}

json::value upload(ForumSite& site, const RecordedRequest& request) {
  auto& db = site.db();
  const auto member = memberOf(db, request);
  if (integer(shareParam(request, "userId")) != member) return refused("不能替别人上传");
  const auto part = std::find_if(request.files.begin(), request.files.end(),
                                 [](const FilePart& file) { return file.name == "uploadData"; });
  // Exactly one file, and it must be named uploadData. The test for a missing part has to stand
  // before the one that reads its content.
  if (request.files.size() != 1 || part == request.files.end() || !looksLikeJpeg(part->content)) {
    return refused("图片格式不对");
  }
  // The number run returns becomes the file name, and picture looks it up as the row's id.
  const auto id = db.run("INSERT INTO share_pictures (member_id, hex) VALUES (?, ?)", {member, hexOf(part->content)});
  return json::object{{"image_baseUrl", site.baseUrl() + std::string(kSharePicturePath)},
                      {"photoPath", std::to_string(id) + ".jpg"}};
}

// "site<id>_<size>.png" draws a site's icon; "<id>.jpg" is an uploaded picture.
std::optional<RawReply> picture(ForumSite& site, const RecordedRequest& request) {
  const std::string name = request.path.substr(kSharePicturePath.size());
  if (name.starts_with("site") && name.ends_with(".png")) {
    // In "site3_xgsize.png" the underscore is at 5, so one character is taken from position 4:
    // "3". With no underscore the length becomes huge, the rest of the name is taken, and integer
    // rejects it because of the ".png".
    const auto id = integer(name.substr(4, name.find('_') - 4));
    if (!id) return std::nullopt;
    // Seeds 901 to 906 belong to the six listed sites.
    return RawReply{"image/png", SitePictures::drawPng(static_cast<std::uint32_t>(900 + *id), 60, 60)};
  }
  // "12.jpg" gives 12. A name without a dot is parsed whole and then fails the suffix test.
  const auto id = integer(name.substr(0, name.find('.')));
  if (!id || !name.ends_with(".jpg")) return std::nullopt;
  const auto rows = site.db().query("SELECT hex FROM share_pictures WHERE id = ?", {*id});
  if (rows.empty()) return std::nullopt;
  return RawReply{"image/jpeg", bytesOf(rows[0].at("hex").as_string())};
}

// Puts both texts into the page as they are, so callers must pass finished HTML.
std::string sharePage(std::string_view title, std::string_view body) {
  return "<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\"><title>" +
         std::string(title) + "</title></head><body style=\"font-family:sans-serif;text-align:center\">" +
         std::string(body) + "</body></html>";
}

// A site's authorization page: allow binds and leads to success.jsp, deny to fail.jsp.
std::optional<RawReply> bindPage(ForumSite& site, const RecordedRequest& request) {
  const std::string name = request.path.substr(kBindPath.size());
  const std::string mark = shareParam(request, "mark"), userId = shareParam(request, "userId");
  const auto siteId = integer(mark);
  const auto member = integer(userId);
  const auto social = std::find_if(std::begin(kSites), std::end(kSites),
                                   [&](const SocialSite& s) { return siteId && s.id == *siteId; });
  // The two result pages are answered before mark and userId are checked, because the redirects
  // that lead to them carry neither.
  if (name == "success.jsp") return RawReply{"text/html; charset=utf-8", sharePage("绑定成功", "<h3>绑定成功</h3>")};
  if (name == "fail.jsp") return RawReply{"text/html; charset=utf-8", sharePage("绑定失败", "<h3>绑定失败</h3>")};
  if (social == std::end(kSites) || !member) return std::nullopt;
  // Both texts have parsed as whole integers by now, so they hold only digits and perhaps a minus
  // sign and can go into the links without escaping.
  const std::string query = "?mark=" + mark + "&userId=" + userId;
  if (name == "site.jsp") {
    return RawReply{"text/html; charset=utf-8",
                    sharePage(social->name, "<h3>授权霍尔凡论坛使用你的" + std::string(social->name) +
                                           "帐号分享</h3><p><a id=\"allow\" href=\"" + std::string(kBindPath) +
                                           "allow.do" + query + "\">授权</a></p><p><a id=\"deny\" href=\"" +
                                           std::string(kBindPath) + "deny.do" + query + "\">拒绝</a></p>")};
  }
  if (name == "allow.do") {
    // Replacing the row sets expired back to 0, so authorizing again renews an expired binding.
    site.db().run("INSERT OR REPLACE INTO share_bindings (member_id, site_id, expired) VALUES (?, ?, 0)",
                  {*member, *siteId});
    return RawReply{"text/html", "", site.baseUrl() + std::string(kBindPath) + "success.jsp"};
  }
  if (name == "deny.do") return RawReply{"text/html", "", site.baseUrl() + std::string(kBindPath) + "fail.jsp"};
  return std::nullopt;
}

}  // namespace

// The tables are created before the routes whose handlers query them. The handlers keep a
// reference to the site, so it must outlive its routes.
void registerShareServerHandlers(ForumSite& site) {
  createShareServerTables(site.db());
  site.route("/share/weibo/wbList.do", [&site](const RecordedRequest& r) { return siteList(site, r); });
  site.route("/share/weibo/shareTo.do", [&site](const RecordedRequest& r) { return shareTo(site, r); });
  site.route("/share/wb/ub.do", [&site](const RecordedRequest& r) { return unbind(site, r); });
  site.route("/sdk/login.do", [](const RecordedRequest&) { return json::object{{"rs", 1}, {"random", "r7"}}; });
  site.route("/uld/action/upload.do", [&site](const RecordedRequest& r) { return upload(site, r); });
  site.routeFiles(kSharePicturePath, [&site](const RecordedRequest& r) { return picture(site, r); });
  site.routeFiles(kBindPath, [&site](const RecordedRequest& r) { return bindPage(site, r); });
}

}  // namespace forumsite
