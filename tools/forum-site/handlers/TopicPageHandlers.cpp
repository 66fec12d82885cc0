// The topic page's extras: the activity sign-up page (request code 23), wide pictures, voice clips, the
// video page, and the web pages of a topic: its own (where its shared address leads), its ratings and its
// manage actions.
#include <cstdlib>

#include "ForumSite.h"
#include "SiteAccounts.h"
#include "SitePages.h"
#include "SitePictures.h"
#include "SiteReplies.h"
#include "SiteTopicPage.h"
#include "SiteTopics.h"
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

constexpr std::string_view kTopicWebPath = "/forum-site/topic/", kRatePath = "/forum-site/rate/",
                           kRatingsPath = "/forum-site/rates/";

// The topic a web page is about, by its id, as a list shows it to a guest.
std::optional<json::object> topicOf(ForumSite& site, std::string_view id) {
  if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto rows = site.db().query(
      "SELECT t.*, b.name AS board_name FROM topics t LEFT JOIN boards b ON b.id = t.board_id WHERE t.id = ?",
      {std::string(id)});
  if (rows.empty()) return std::nullopt;
  return SiteTopics::listItem(site, rows.front(), 0);
}

std::string titleOf(const json::object& topic) { return std::string(topic.at("title").as_string()); }

// Where a topic's shared address and 浏览器打开 lead: its title over its author and first text.
std::optional<RawReply> topicWebPage(ForumSite& site, const RecordedRequest& request) {
  const auto topic = topicOf(site, std::string_view(request.path).substr(kTopicWebPath.size()));
  if (!topic) return std::nullopt;
  return SitePages::page(titleOf(*topic), {std::string(topic->at("user_nick_name").as_string()) + " 发表于" +
                                               std::string(topic->at("board_name").as_string()),
                                           std::string(topic->at("subject").as_string())});
}

// Where a topic's 评分 button leads.
std::optional<RawReply> ratePage(ForumSite& site, const RecordedRequest& request) {
  const auto topic = topicOf(site, std::string_view(request.path).substr(kRatePath.size()));
  if (!topic) return std::nullopt;
  return SitePages::page("评分",
                         {"为「" + titleOf(*topic) + "」评分", "每位会员每天可评一次，分数从 -2 到 +2，可写上理由。"});
}

// Where a topic's 全部评分 leads: every rating it got.
std::optional<RawReply> ratingsPage(ForumSite& site, const RecordedRequest& request) {
  const auto topic = topicOf(site, std::string_view(request.path).substr(kRatingsPath.size()));
  if (!topic) return std::nullopt;
  std::vector<std::string> lines{"「" + titleOf(*topic) + "」的评分"};
  for (const auto& rate : site.db().query("SELECT user_name, score, reason FROM rates WHERE topic_id = ? ORDER BY id",
                                          {topic->at("topic_id")})) {
    lines.push_back(std::string(rate.at("user_name").as_string()) + " " + std::string(rate.at("score").as_string()) +
                    " " + std::string(rate.at("reason").as_string()));
  }
  return SitePages::page("全部评分", lines);
}

// Where a manager's 删除 and 置顶 lead: the act on the topic of the query's "tid", to confirm.
std::optional<RawReply> managePage(ForumSite& site, const RecordedRequest& request) {
  const auto act = request.path.substr(request.path.find_last_of('/') + 1);
  const char* heading = act == "delete" ? "删除帖子" : act == "top" ? "置顶帖子" : nullptr;
  const auto topic = topicOf(site, param(request, "tid"));
  if (!heading || !topic) return std::nullopt;
  return SitePages::page(heading, {"「" + titleOf(*topic) + "」", "确认后立即生效，并通知作者。"});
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
  site.routeFiles(kTopicWebPath, [&site](const RecordedRequest& r) { return topicWebPage(site, r); });
  site.routeFiles(kRatePath, [&site](const RecordedRequest& r) { return ratePage(site, r); });
  site.routeFiles(kRatingsPath, [&site](const RecordedRequest& r) { return ratingsPage(site, r); });
  site.routeFiles("/forum-site/manage/", [&site](const RecordedRequest& r) { return managePage(site, r); });
}

}  // namespace forumsite
