// The ad server's square modules and the page each module opens.
#include "ForumSite.h"

namespace forumsite {
namespace {

namespace json = boost::json;

std::string squareField(const RecordedRequest& request, const std::string& name) {
  const auto it = request.fields.find(name);
  return it == request.fields.end() ? std::string() : it->second;
}

json::value getSquare(const ForumSite& site, const RecordedRequest& request) {
  if (squareField(request, "ak") != "Hq7bDemoSite2" || squareField(request, "po") != "7001") return json::object{{"rs", 0}};
  const std::string pictures = site.baseUrl() + "/kit/ad/ad";
  json::array modules{
      json::object{{"mn", "会员活动"}, {"mpic", pictures + "71.png"}, {"mid", 7101}, {"act", 1}, {"native_cat", 0}},
      json::object{{"mn", "积分商城"}, {"mpic", pictures + "72.png"}, {"mid", "7102"}, {"act", 2}, {"native_cat", 0}},
      json::object{{"mn", "同城摄影"}, {"mpic", "fr_square_module"}, {"mid", 7103}, {"act", 3}, {"native_cat", 0}},
      json::object{{"mn", "茶友问答"}, {"mpic", pictures + "74.png"}, {"mid", 7104}, {"act", "4"}, {"native_cat", 0}},
      json::object{
          {"mn", "本地版块"}, {"mpic", pictures + "75.png"}, {"mid", 7105}, {"act", "5"}, {"native_cat", "12"}}};
  return json::object{{"rs", 1}, {"sdList", std::move(modules)}};
}

std::optional<RawReply> modulePage(const RecordedRequest& request) {
  const auto params = queryParams(request.query);
  const auto mid = params.find("mid");
  std::string id = mid == params.end() ? std::string() : mid->second;
  std::erase_if(id, [](char c) { return c < '0' || c > '9'; });
  return RawReply{"text/html; charset=utf-8",
                  "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>模块</title></head><body><h2>模块 " + id +
                      "</h2></body></html>"};
}

}  // namespace

void registerKitSquareHandlers(ForumSite& site) {
  site.route("/clientapi/m/getSquare.do", [&site](const RecordedRequest& r) { return getSquare(site, r); });
  site.routeFiles("/clientapi/m/linkModule.do", modulePage);
}

}  // namespace forumsite
