// The site's layout configuration: which tabs, pages and blocks the client shows, and the
// blocks of its custom pages.
#include "ForumSite.h"
#include "SiteLayoutPages.h"

namespace forumsite {
namespace {

namespace json = boost::json;

// A component that shows a picture of the app's own (quick-publish buttons).
json::value withIcon(json::value component, std::string_view icon) {
  // The component arrives by value, so the caller's object is left alone; as_object() throws if it
  // is not a JSON object.
  component.as_object()["icon"] = icon;
  return component;
}

// Fixes the keys shared by the modules built here. leftTopbars starts empty and is filled only by
// withWeather, while rightTopbars may be left out and then becomes an empty array.
json::value module(int id, std::string_view type, std::string_view title, json::array components,
                   json::array rightTopbars = {}) {
  return json::object{{"id", id},
                      {"type", type},
                      {"style", "flat"},
                      {"title", title},
                      {"icon", ""},
                      {"leftTopbars", json::array{}},
                      {"rightTopbars", std::move(rightTopbars)},
                      {"componentList", std::move(components)}};
}

// The kit's weather widget at the left of a module's top bar.
json::value withWeather(json::value module) {
  // Assigns the whole array instead of appending, which loses nothing because module() leaves
  // leftTopbars empty. Inside this function the name module means the parameter, not the builder
  // above.
  module.as_object()["leftTopbars"] = json::array{component("weather", "天气", "flat")};
  return module;
}

// moduleId has to equal the id of an entry in demoLayout's moduleList, since that number is the
// tab's only tie to its content.
json::value navItem(int moduleId, std::string_view title, std::string_view icon) {
  return json::object{{"moduleId", moduleId}, {"title", title}, {"icon", icon}};
}

// Builds the extra settings of a quick-publish component. One pair {3, "摄影"} becomes
// {"fastpostForumIds": [{"fid": 3, "title": "摄影"}]}.
json::object boards(std::initializer_list<std::pair<int, const char*>> items) {
  json::array list;
  for (const auto& [fid, title] : items) list.push_back(json::object{{"fid", fid}, {"title", title}});
  return {{"fastpostForumIds", std::move(list)}};
}

// Five tabs: news and hot topics, the boards, quick publishing, the discover page and the
// user centre; the message centre opens from the user centre's top bar.
json::object demoLayout() {
  // The array order is separate from the module ids: the fourth entry points to module 6 and the
  // fifth to module 5. Module 4 has no entry here.
  const json::array navigation{
      navItem(1, "首页", "fr_forum_main_bar_button1"), navItem(2, "版块", "fr_forum_main_bar_button2"),
      navItem(3, "发表", "fr_forum_main_bar_button3"), navItem(6, "发现", "fr_forum_main_bar_button5"),
      navItem(5, "我的", "fr_forum_main_bar_button4")};
  // The picks module is listed with no components, because its blocks are stored in custom_modules
  // under the same id and returned by customPageReply. Changing kPicksModule therefore has to
  // affect both places alike, which the shared constant ensures.
  const json::array modules{
      withWeather(module(
          1, "full", "霍尔凡社区",
          {component("topiclist", "最新帖子", "card", {{"forumId", 0}, {"orderby", "new"}, {"listTitleLength", 40}})},
          {component("search", "搜索", "flat"), component("sign", "签到", "flat")})),
      module(2, "full", "版块", {component("forumlist", "全部版块", "flat", {{"isShowForumIcon", 1}})}),
      module(3, "fastpost", "发表",
             {withIcon(component("fasttext", "文字", "flat", boards({{2, "茶馆"}, {3, "摄影"}})),
                       "fr_forum_ico27"),
              withIcon(component("fastimage", "图片", "flat", boards({{3, "摄影"}})), "fr_forum_ico28"),
              withIcon(component("fastcamera", "拍照", "flat", boards({{3, "摄影"}})), "fr_forum_ico29"),
              withIcon(component("fastaudio", "语音", "flat", boards({{2, "茶馆"}})), "fr_forum_ico45")}),
      module(4, "full", "消息", {component("messagelist", "消息", "flat", {{"isShowMessagelist", 1}})}),
      module(5, "full", "我的", {component("userinfo", "个人中心", "style1")},
             {component("messagelist", "消息", "flat"), component("setting", "设置", "flat")}),
      module(6, "full", "发现", {component("discover", "发现", "discoverDefault", {}, layout::discoverGroups())}),
      module(layout::kPicksModule, "custom", "精选", {})};
  // A copy is needed because modules is const; the extra modules then follow the seven built
  // above.
  json::array all = modules;
  for (auto& more : layout::moreModules()) all.push_back(std::move(more));
  return {{"navigation", {{"type", "bottom"}, {"navItemList", navigation}}}, {"moduleList", std::move(all)}};
}

// Creates both tables and writes the rows the two handlers read. The CHECK on app_config allows
// only id 1, so the layout is always a single row and layoutReply can ask for that id.
void createConfigTables(SiteDb& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS app_config (id INTEGER PRIMARY KEY CHECK (id = 1), layout TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS custom_modules (module_id TEXT PRIMARY KEY, components TEXT NOT NULL)");
  // Replaced on every start, so a kept demo folder shows the layout of this build.
  db.run("INSERT OR REPLACE INTO app_config (id, layout) VALUES (1, ?)", {json::serialize(demoLayout())});
  // The id is stored as text because customPageReply looks it up with the string from the request.
  // Only the row of the picks page is replaced; rows with other ids in a kept database stay as
  // they are.
  db.run("INSERT OR REPLACE INTO custom_modules (module_id, components) VALUES (?, ?)",
         {std::to_string(layout::kPicksModule), json::serialize(layout::picksPage())});
}

// Sets every success marker from one flag: true gives rs 1, an empty errCode and alert 0, false
// gives rs 0, "00000001" and alert 1. It adds no body, so a successful caller puts its own in
// afterwards.
json::object envelope(bool ok, std::string_view info) {
  return {
      {"rs", ok ? 1 : 0},
      {"head", {{"errCode", ok ? "" : "00000001"}, {"errInfo", info}, {"alert", ok ? 0 : 1}, {"version", "2.4.0"}}}};
}

// Reads the stored layout on each request instead of calling demoLayout, so a row changed while
// the site runs shows in the next reply. Without a row the reply still succeeds, with an empty
// object as its body.
json::value layoutReply(ForumSite& site) {
  const auto rows = site.db().query("SELECT layout FROM app_config WHERE id = 1");
  auto reply = envelope(true, "");
  json::value body = rows.empty() ? json::object{} : json::parse(rows.front().at("layout").as_string());
  // The base URL comes in only here, at reply time, so the stored JSON does not depend on the
  // address the site runs at. This has to happen before body is moved into the reply.
  layout::resolvePictures(body, site.baseUrl());
  reply["body"] = std::move(body);
  return reply;
}

// A request without moduleId and one with an unknown id both get a failed envelope, with different
// messages. The id is matched as text, so "07" would not find a row stored as "7", and it is
// echoed back as a string.
json::value customPageReply(ForumSite& site, const RecordedRequest& request) {
  const auto moduleId = request.fields.find("moduleId");
  if (moduleId == request.fields.end()) return envelope(false, "缺少模块编号");
  const auto rows = site.db().query("SELECT components FROM custom_modules WHERE module_id = ?", {moduleId->second});
  if (rows.empty()) return envelope(false, "模块不存在");
  auto reply = envelope(true, "");
  json::value components = json::parse(rows.front().at("components").as_string());
  layout::resolvePictures(components, site.baseUrl());
  reply["body"] = json::object{{"module", {{"id", moduleId->second}, {"componentList", std::move(components)}}}};
  return reply;
}

}  // namespace

// The tables are created before the routes that query them. Both handlers hold site by reference,
// so it must outlive its routes.
void registerConfigHandlers(ForumSite& site) {
  createConfigTables(site.db());
  site.route("URL_SUFFIX_APP_INIT_CONFIG", [&site](const RecordedRequest&) { return layoutReply(site); });
  site.route("URL_SUFFIX_MODULECONFIG",
             [&site](const RecordedRequest& request) { return customPageReply(site, request); });
}

}  // namespace forumsite
