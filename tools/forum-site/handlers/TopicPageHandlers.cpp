// The topic page's extras: the activity sign-up page (request code 23), wide pictures, voice clips, the
// video page and the manage actions.
#include <cstdlib>

#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePictures.h"
#include "SiteReplies.h"
#include "SiteTopicPage.h"
#include "SiteVoice.h"

namespace forumsite {

namespace json = boost::json;

namespace {

std::optional<std::uint32_t> seedAfter(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix)) return std::nullopt;
  const auto rest = path.substr(prefix.size());
  const auto digits = rest.find_first_not_of("0123456789");
  if (rest.empty() || digits == 0) return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(std::string(rest.substr(0, digits)).c_str(), nullptr, 10));
}

std::string param(const RecordedRequest& request, const std::string& name) {
  const auto params = queryParams(request.query);
  const auto found = params.find(name);
  if (found != params.end()) return found->second;
  return SiteReplies::fieldOr(request, name);
}

// The sign-up page the in-app browser opens: the member's session travels in its address.
json::value signUp(ForumSite& site, const RecordedRequest& request) {
  RecordedRequest withSession = request;
  for (const char* name : {"accessToken", "accessSecret"}) withSession.fields.emplace(name, param(request, name));
  return SiteAccounts::asMember(site.db(), withSession, [&](std::int64_t uid) -> json::value {
    const auto topicId = std::atoll(param(request, "tid").c_str());
    if (site.db().query("SELECT topic_id FROM activities WHERE topic_id = ?", {topicId}).empty()) {
      return SiteReplies::failure("活动不存在");
    }
    const auto act = param(request, "act");
    if (act == "apply") {
      site.db().run("INSERT OR IGNORE INTO activity_signups (topic_id, uid) VALUES (?, ?)", {topicId, uid});
      return SiteReplies::success({}, "报名成功");
    }
    if (act == "cancel") {
      site.db().run("DELETE FROM activity_signups WHERE topic_id = ? AND uid = ?", {topicId, uid});
      return SiteReplies::success({}, "已取消报名");
    }
    return SiteReplies::failure("未知操作");
  });
}

}  // namespace

void registerTopicPageHandlers(ForumSite& site) {
  SiteTopicPage::createTables(site.db());
  SiteTopicPage::seed(site);
  site.route("URL_SUFFIX_APPLY_ACTIVITY", [&site](const RecordedRequest& r) { return signUp(site, r); });
  site.routeFiles(SiteTopicPage::kWidePicturePath, [](const RecordedRequest& r) -> std::optional<RawReply> {
    const auto seed = seedAfter(r.path, SiteTopicPage::kWidePicturePath);
    if (!seed) return std::nullopt;
    return RawReply{"image/png", SitePictures::drawPng(*seed, 800, 300)};
  });
  site.routeFiles("/forum-site/voice/", [](const RecordedRequest& r) -> std::optional<RawReply> {
    const auto seed = seedAfter(r.path, "/forum-site/voice/");
    if (!seed) return std::nullopt;
    return RawReply{"audio/mpeg", SiteVoice::mp3Clip(*seed)};
  });
  site.routeFiles("/forum-site/video/", [](const RecordedRequest&) -> std::optional<RawReply> {
    return RawReply{"text/html; charset=utf-8", "<html><body><h1>视频</h1></body></html>"};
  });
  site.routeFiles("/forum-site/manage/", [](const RecordedRequest&) -> std::optional<RawReply> {
    return RawReply{"text/html; charset=utf-8", "<html><body><h1>管理</h1></body></html>"};
  });
}

}  // namespace forumsite
