// The ad server's square modules and the page each module opens.
#include <algorithm>
#include <vector>

#include "ForumSite.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// A field that is missing and a field that is sent empty both come back as an empty string.
std::string squareField(const RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? std::string() : it->second;
}

json::value getSquare(const ForumSite& site, const RecordedRequest& request) {
  // Both fields must match exactly. Otherwise the reply is only rs 0 with no sdList, so a reader
  // has to check rs before it looks for the list.
  if (squareField(request, "ak") != "Hq7bDemoSite2" || squareField(request, "po") != "7001") return json::object{{"rs", 0}};
  const std::string pictures = site.baseUrl() + "/kit/ad/ad";
  // The same key holds a number in one module and a string in another (mid 7101 but "7102", act 1
  // but "4"), and mpic is either a full picture address or a bare name. Whoever reads the list has
  // to accept both forms.
  json::array modules{
      json::object{{"mn", "会员活动"}, {"mpic", pictures + "71.png"}, {"mid", 7101}, {"act", 1}, {"native_cat", 0}},
      json::object{{"mn", "积分商城"}, {"mpic", pictures + "72.png"}, {"mid", "7102"}, {"act", 2}, {"native_cat", 0}},
      json::object{{"mn", "同城摄影"}, {"mpic", "fr_square_module"}, {"mid", 7103}, {"act", 3}, {"native_cat", 0}},
      json::object{{"mn", "茶友问答"}, {"mpic", pictures + "74.png"}, {"mid", 7104}, {"act", "4"}, {"native_cat", 0}},
      json::object{
          {"mn", "本地版块"}, {"mpic", pictures + "75.png"}, {"mid", 7105}, {"act", "5"}, {"native_cat", "12"}}};
  return json::object{{"rs", 1}, {"sdList", std::move(modules)}};
}

// What each module's page tells a member.
struct ModulePage {
  // Kept as text because it is compared with the query parameter as it arrived. It has to match a
  // mid listed in getSquare, or that module opens no page.
  const char* mid;
  const char* name;
  std::vector<const char*> lines;
};

const std::vector<ModulePage>& modulePages() {
  // Built on the first call and kept until the program ends, so the reference and the iterators
  // that modulePage takes from it stay valid.
  static const std::vector<ModulePage> pages{
      {"7101",
       "会员活动",
       {"本月签到满 20 天，送 50 金币。", "冬季晒图大赛进行中，前三名得论坛周边一套。", "会员专享：论坛周边八折。"}},
      {"7102", "积分商城", {"论坛马克杯：300 积分。", "帆布袋：200 积分。", "一个月免广告：500 积分。"}},
      {"7103", "同城摄影", {"周六上午九点，西湖断桥集合，扫街拍银杏。", "新手带上手机就能来，老手欢迎分享构图心得。"}},
      {"7104",
       "茶友问答",
       {"问：绿茶用多少度的水泡？答：80 到 85 度为宜。", "问：普洱要洗茶吗？答：熟普建议洗一到两遍。"}},
      {"7105", "本地版块", {"附近的会员在这里聊吃喝玩乐、找搭子、换闲置。"}},
  };
  return pages;
}

std::optional<RawReply> modulePage(const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto mid = params.find("mid");
  // The end test comes before the dereference, so a request without mid matches no page. With
  // mid=7103 the third entry is found; with mid=9 the result is nullopt.
  const auto page = std::ranges::find_if(
      modulePages(), [&](const ModulePage& p) { return mid != params.end() && mid->second == p.mid; });
  if (page == modulePages().end()) return std::nullopt;
  // Names and lines go into the HTML without escaping, so text added to the table must not contain
  // a raw "<" or "&".
  std::string body = "<h2>" + std::string(page->name) + "</h2>";
  for (const char* line : page->lines) body += "<p>" + std::string(line) + "</p>";
  return RawReply{"text/html; charset=utf-8", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                                                  std::string(page->name) + "</title></head><body>" + body +
                                                  "</body></html>"};
}

}  // namespace

void registerKitSquareHandlers(ForumSite& site) {
  site.route("/clientapi/m/getSquare.do", [&site](const RecordedRequest& r) { return getSquare(site, r); });
  site.routeFiles("/clientapi/m/linkModule.do", modulePage);
}

}  // namespace forumsite
