// The site's layout configuration: which tabs, pages and blocks the client shows.
#include "ForumSite.h"

namespace forumsite {
namespace {

boost::json::value component(std::string_view type, std::string_view title, std::string_view style,
                             boost::json::object extParams = {}) {
  return boost::json::object{{"type", type},   {"title", title}, {"desc", ""}, {"icon", ""},
                             {"iconStyle", ""}, {"style", style}, {"componentList", boost::json::array{}},
                             {"extParams", std::move(extParams)}};
}

boost::json::value module(int id, std::string_view type, std::string_view title, boost::json::array components,
                          boost::json::array rightTopbars = {}) {
  return boost::json::object{{"id", id},
                             {"type", type},
                             {"style", "flat"},
                             {"title", title},
                             {"icon", ""},
                             {"leftTopbars", boost::json::array{}},
                             {"rightTopbars", std::move(rightTopbars)},
                             {"componentList", std::move(components)}};
}

boost::json::value navItem(int moduleId, std::string_view title, std::string_view icon) {
  return boost::json::object{{"moduleId", moduleId}, {"title", title}, {"icon", icon}};
}

// A small site: news and hot topics, the boards, quick publishing, messages and the user centre.
boost::json::object demoLayout() {
  const boost::json::array navigation{
      navItem(1, "首页", "fr_forum_main_bar_button1"), navItem(2, "版块", "fr_forum_main_bar_button2"),
      navItem(3, "发表", "fr_forum_main_bar_button3"), navItem(4, "消息", "fr_forum_main_bar_button4"),
      navItem(5, "我的", "fr_forum_main_bar_button5")};
  const boost::json::array modules{
      module(1, "full", "霍尔凡社区",
             {component("topiclist", "最新帖子", "card", {{"forumId", 0}, {"orderby", "new"}, {"listTitleLength", 40}})},
             {component("search", "搜索", "flat"), component("sign", "签到", "flat")}),
      module(2, "full", "版块", {component("forumlist", "全部版块", "flat", {{"isShowForumIcon", 1}})}),
      module(3, "fastpost", "发表",
             {component("fasttext", "文字", "flat"), component("fastimage", "图片", "flat"),
              component("fastcamera", "拍照", "flat"), component("fastaudio", "语音", "flat")}),
      module(4, "full", "消息", {component("messagelist", "消息", "flat", {{"isShowMessagelist", 1}})}),
      module(5, "full", "我的", {component("userinfo", "个人中心", "style1")}, {component("setting", "设置", "flat")}),
      module(6, "full", "发现", {component("discover", "发现", "flat")})};
  return {{"navigation", {{"type", "bottom"}, {"navItemList", navigation}}}, {"moduleList", modules}};
}

void createTables(SiteDb& db) {
  db.exec("CREATE TABLE IF NOT EXISTS app_config (id INTEGER PRIMARY KEY CHECK (id = 1), layout TEXT NOT NULL)");
  db.run("INSERT OR IGNORE INTO app_config (id, layout) VALUES (1, ?)", {boost::json::serialize(demoLayout())});
}

boost::json::value layoutReply(SiteDb& db) {
  const auto rows = db.query("SELECT layout FROM app_config WHERE id = 1");
  boost::json::value body = rows.empty() ? boost::json::object{} : boost::json::parse(rows.front().at("layout").as_string());
  return boost::json::object{
      {"rs", 1}, {"head", {{"errCode", ""}, {"errInfo", ""}, {"alert", 0}, {"version", "2.4.0"}}}, {"body", body}};
}

}  // namespace

void registerConfigHandlers(ForumSite& site) {
  createTables(site.db());
  site.route("URL_SUFFIX_APP_INIT_CONFIG", [&site](const RecordedRequest&) { return layoutReply(site.db()); });
}

}  // namespace forumsite
