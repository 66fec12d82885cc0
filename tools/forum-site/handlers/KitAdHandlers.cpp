// The kit's ad server: position rules, the ad list (every display type), tracking, the click link that
// counts and forwards, ad pictures drawn at each size variant, and the pages web ads and landing pages show.
#include <algorithm>
#include <cstdlib>

#include "ForumSite.h"
#include "SitePictures.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// haveAd and getAd both compare the request's "ak" field with this value and refuse on any
// difference.
constexpr const char* kSiteKey = "Hq7bDemoSite2";

// A missing field reads as an empty string, so a request without "ak" is refused just like one
// with a wrong key.
std::string adField(const RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? std::string() : it->second;
}

json::object refused() { return {{"rs", 0}, {"errcode", "10001"}}; }

// These values are fixed and not derived from adList, so adding an ad there changes nothing here.
json::value haveAd(const RecordedRequest& request) {
  if (adField(request, "ak") != kSiteKey) return refused();
  return json::object{{"rs", 1},       {"errcode", ""}, {"dt1", "8097,8102,8089,8106"},
                      {"dt2", "8099"}, {"dt3", "8107"}, {"dt4", "8104"},
                      {"dt5", "8103"}, {"dt6", "8096"}, {"dt7", "8098"},
                      {"dt8", "8108"}, {"cycle", 30}};
}

// The URLs lead to the track handler, which stores their aid and ev. For ad 101 the first one ends
// in track.do?aid=101&ev=show; the entry with delay 3 reports show3, and the one of type 2 reports
// click.
json::array tracks(const std::string& base, std::int64_t aid) {
  const std::string track = base + "/clientapi/m/track.do?aid=" + std::to_string(aid) + "&ev=";
  return {json::object{{"delay", 0}, {"type", 1}, {"url", track + "show"}},
          json::object{{"delay", 3}, {"type", 1}, {"url", track + "show3"}},
          json::object{{"delay", 0}, {"type", 2}, {"url", track + "click"}}};
}

// Fills in every key with a default, so adList overrides only what differs for an ad. The picture
// URL carries the id, as in /kit/ad/ad301.png, and adPicture reads that number back as its seed.
json::object ad(const std::string& base, std::int64_t aid, int dt, int gt, std::int64_t gid, std::string tx) {
  return {{"aid", aid},
          {"at", 1},
          {"dt", dt},
          {"gt", gt},
          {"gid", gid},
          {"tx", std::move(tx)},
          {"du", base + "/kit/page/land.html?from=ad&aid=" + std::to_string(aid)},
          {"pu", base + "/kit/ad/ad" + std::to_string(aid) + ".png"},
          {"tel", ""},
          {"de", ""},
          {"adu", ""},
          {"ratio", 0},
          {"tracks", tracks(base, aid)}};
}

// Built anew on each call because the URLs contain base. Ad 101 must stay first: landingPage uses
// the front entry as its fallback. Ids must stay distinct, since the search there stops at the
// first match.
json::array adList(const std::string& base) {
  json::array list;
  list.push_back(ad(base, 101, 1, 2, 11, "霍尔凡夏季茶会报名中"));
  // This id is 2^32 + 101, so it needs 64 bits; cut to 32 bits it would become 101, the id of the
  // ad before it.
  list.push_back(ad(base, 4294967397, 1, 2, 12, "会员专享：论坛周边八折"));
  list.push_back(ad(base, 201, 2, 2, 21, "新人礼包"));
  list.push_back(ad(base, 202, 2, 2, 22, "摄影大赛"));
  list.push_back(ad(base, 203, 2, 2, 23, "同城活动"));
  // Shares gid 21 with ad 201, the only two entries in the list with a common gid.
  list.push_back(ad(base, 204, 2, 2, 21, "新人礼包二"));
  list.push_back(ad(base, 301, 3, 2, 31, "霍尔凡论坛手机版上线"));
  list.push_back(ad(base, 401, 4, 2, 41, "论坛周边上新"));
  list.push_back(ad(base, 402, 4, 2, 42, "同城摄影团招新"));
  list.push_back(ad(base, 901, 9, 2, 91, "霍尔凡年度盛典"));
  auto link = ad(base, 1101, 11, 1, 111, "下载霍尔凡客户端，随时随地看帖子");
  link["du"] = base + "/kit/page/download.html?ch=ad";
  list.push_back(link);
  auto card = ad(base, 1201, 12, 3, 121, "茶叶礼盒限时特惠，电话订购");
  card["tel"] = "400-820-8820";
  list.push_back(card);
  // Keeps the default du and adds an adu with a different "from" value; both lead to the landing
  // page of ad 1301.
  auto search = ad(base, 1301, 13, 1, 131, "论坛搜索推广：霍尔凡手机版");
  search["tel"] = "010 6552 1234";
  search["adu"] = base + "/kit/page/land.html?from=search&aid=1301";
  list.push_back(search);
  // Web ads use their aid as gid too and name their page in adu. The page name must begin with
  // "web-", the prefix kitPage answers; the three names used here all get the same HTML.
  const auto web = [&](std::int64_t aid, int dt, double ratio, const char* page) {
    auto item = ad(base, aid, dt, 2, aid, "网页推广");
    item["ratio"] = ratio;
    item["adu"] = base + "/kit/page/" + page;
    return item;
  };
  list.push_back(web(1401, 14, 6.4, "web-banner.html"));
  list.push_back(web(1501, 15, 2, "web-list.html"));
  list.push_back(web(1601, 16, 1.5, "web-content.html"));
  auto bigList = ad(base, 1701, 17, 2, 171, "秋季摄影展");
  // The only ad with a non-empty de; landingPage shows this text in place of its general line.
  bigList["de"] = "三十位会员的作品，十月在城东美术馆展出，欢迎报名参观。";
  list.push_back(bigList);
  return list;
}

// The whole list goes into a single polist entry, whatever the display types of the ads in it.
json::value getAd(const ForumSite& site, const RecordedRequest& request) {
  if (adField(request, "ak") != kSiteKey) return refused();
  return json::object{
      {"rs", 1}, {"errcode", ""}, {"polist", json::array{json::object{{"list", adList(site.baseUrl())}}}}};
}

// "ad301.png.320x50.png" is drawn 320 × 50; a name without a size variant at 96 × 64.
std::optional<RawReply> adPicture(const RecordedRequest& request) {
  const std::string name = request.path.substr(request.path.find_last_of('/') + 1);
  int width = 96, height = 64;
  const std::size_t x = name.find('x');
  // The search runs backwards from the x to find the dot before the width. In
  // "ad301.png.320x50.png" that is the second dot, and atoi then reads 320 up to the x and 50 up
  // to the next dot. Without an x the result stays npos; a plain rfind would find the extension's
  // dot instead.
  const std::size_t dot = x == std::string::npos ? x : name.rfind('.', x);
  if (dot != std::string::npos) {
    width = std::atoi(name.c_str() + dot + 1);
    height = std::atoi(name.c_str() + x + 1);
  }
  // atoi gives 0 for text that is not a number, so a malformed size ends here as well. Sizes up to
  // and including 2000 are drawn.
  if (width <= 0 || height <= 0 || width > 2000 || height > 2000) return std::nullopt;
  // Skips the two letters "ad", so "ad301" gives seed 301 at every size of that picture.
  const auto seed = static_cast<std::uint32_t>(std::atoi(name.c_str() + 2));
  return RawReply{"image/png", SitePictures::drawPng(seed, width, height)};
}

// Title and body are inserted as they are, without escaping, so callers hand over finished HTML.
std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
         "</title><meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin:0;"
         "font-family:sans-serif\">" +
         body + "</body></html>";
}

// An ad's landing page, headed by what the ad says: the one of the query's "aid", else the tea party's (the
// first ad's), where the web ads lead.
std::string landingPage(const std::string& base, const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto aid = params.find("aid");
  const auto ads = adList(base);
  const auto shown = std::ranges::find_if(ads, [&](const json::value& ad) {
    // Ids are compared as decimal text, which keeps ids above 32 bits exact and needs no parsing
    // of the query. "0101" therefore matches no ad and gets the first one.
    return std::to_string(ad.at("aid").to_number<std::int64_t>()) == (aid == params.end() ? "101" : aid->second);
  });
  // A reference into ads, which has to live until the page is built.
  const auto& ad = (shown == ads.end() ? ads.front() : *shown).as_object();
  const std::string said(ad.at("tx").as_string()), told(ad.at("de").as_string());
  std::string body = "<h2>" + said + "</h2>";
  // Only ad 101 links on to land2.html. The others show their de text, or the general line when it
  // is empty.
  if (ad.at("aid") == 101) {
    body += "<p>七月十二日，城东茶馆。</p><a id=\"next\" href=\"" + base + "/kit/page/land2.html\">报名须知</a> ";
  } else {
    body += "<p>" + (told.empty() ? std::string("详情请咨询社区管理员。") : told) + "</p>";
  }
  body += "<a id=\"mail\" href=\"mailto:tea@example.org\">写信</a>";
  return page(said, "<div style=\"padding:0 12px\">" + body + "</div>");
}

// The exact names are tested first, then the "web-" prefix; any other name gives no reply. Of the
// query only "aid" matters, and only for land.html.
std::optional<RawReply> kitPage(const ForumSite& site, const RecordedRequest& request) {
  const std::string name = request.path.substr(request.path.find_last_of('/') + 1);
  const std::string base = site.baseUrl();
  std::string html;
  if (name == "land.html") {
    html = landingPage(base, request);
  } else if (name == "land2.html") {
    html = page("报名须知", "<h2>报名须知</h2><p>每位会员限报两人。</p>");
  } else if (name == "download.html") {
    html = page("下载霍尔凡客户端", "<h2>下载霍尔凡客户端</h2><p>随时随地看帖子、回帖和聊天。</p>");
  } else if (name.starts_with("web-")) {
    // The first link carries no aid, so landingPage falls back to ad 101, whose text the link
    // shows. The second uses a scheme other than HTTP.
    html = page("推广", "<a id=\"ad\" href=\"" + base +
                            "/kit/page/land.html?from=web\" style=\"display:block;height:480px;background:#f6c26b\">"
                            "霍尔凡夏季茶会报名中</a><a id=\"other\" href=\"ftp://127.0.0.1/x\">其他</a>");
  } else {
    return std::nullopt;
  }
  return RawReply{"text/html; charset=utf-8", html};
}

void createKitAdTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS kit_ad_clicks (id INTEGER PRIMARY KEY, aid TEXT, du TEXT);"
      "CREATE TABLE IF NOT EXISTS kit_ad_tracks (id INTEGER PRIMARY KEY, aid TEXT, ev TEXT)");
}

// The click is stored before the target is looked at, so a request with a missing or unsuitable du
// is counted too, with an empty string for a missing value.
std::optional<RawReply> linkAd(ForumSite& site, const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto value = [&params](const char* key) {
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
  };
  const std::string du = value("du");
  site.db().run("INSERT INTO kit_ad_clicks (aid, du) VALUES (?, ?)", {value("aid"), du});
  RawReply reply{"text/html; charset=utf-8", page("跳转", "")};
  // The prefix test is case-sensitive. Any other target leaves location unset and the reply is
  // just the page titled 跳转.
  if (du.starts_with("http://") || du.starts_with("https://")) reply.location = du;
  return reply;
}

// Counterpart of the URLs made by tracks. Each call adds a row, repeated events included, and an
// absent aid or ev is stored as an empty string.
std::optional<RawReply> track(ForumSite& site, const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto aid = params.find("aid");
  const auto ev = params.find("ev");
  site.db().run("INSERT INTO kit_ad_tracks (aid, ev) VALUES (?, ?)",
                {aid == params.end() ? std::string() : aid->second, ev == params.end() ? std::string() : ev->second});
  return RawReply{"application/json", "{\"rs\":1}"};
}

}  // namespace

// The tables must exist before linkAd and track can insert. JSON handlers go through route, those
// returning a RawReply through routeFiles. Handlers that need the site capture it by reference, so
// it must outlive them.
void registerKitAdHandlers(ForumSite& site) {
  createKitAdTables(site.db());
  site.route("/clientapi/m/haveAd.do", haveAd);
  site.route("/clientapi/m/getAd.do", [&site](const RecordedRequest& r) { return getAd(site, r); });
  site.routeFiles("/clientapi/m/linkAd.do", [&site](const RecordedRequest& r) { return linkAd(site, r); });
  site.routeFiles("/clientapi/m/track.do", [&site](const RecordedRequest& r) { return track(site, r); });
  site.routeFiles("/kit/ad/", adPicture);
  site.routeFiles("/kit/page/", [&site](const RecordedRequest& r) { return kitPage(site, r); });
}

}  // namespace forumsite
