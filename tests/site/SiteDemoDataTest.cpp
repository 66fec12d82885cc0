// The demo site's data agrees with itself: links lead to the site that serves them, whatever port it runs on,
// and what a list shows is what its row opens.
#include <httplib.h>

#include "SiteAccounts.h"
#include "SiteHostileTexts.h"
#include "SiteLayoutPages.h"
#include "SiteTopicPage.h"
#include "SiteTopics.h"

#include <functional>
#include <map>
#include <regex>
#include <utility>
#include <vector>
#include "api/HVTopicSendService.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

boost::json::value posted(forumsite::ForumSite& site, const std::string& path, const std::string& form) {
  httplib::Client client(site.baseUrl());
  const auto reply = client.Post(path, form, "application/x-www-form-urlencoded");
  const auto parsed = reply ? hv::parseJson(reply->body) : std::nullopt;
  return parsed ? *parsed : boost::json::value();
}

std::string page(forumsite::ForumSite& site, const std::string& path) {
  httplib::Client client(site.baseUrl());
  const auto reply = client.Get(path);
  return reply && reply->status == 200 ? reply->body : std::string();
}

class SiteDemoDataTest : public hvtest::SiteTest {};

// What a link or row opens: a page of the site, or a screen of the client showing one of the site's things.
enum class Opens { Page, Topic, Article, Board, Announcement, Module };

// A link or row as a member meets it: the words it shows, and what it opens (a page's address or a thing's id).
struct Link {
  std::string name;
  Opens opens;
  std::string target;
};

// A name matches a title that says it, or that it says ("查看全部作品" opens "全部作品").
bool names(const std::string& shown, const std::string& name) {
  return !shown.empty() && !name.empty() &&
         (shown.find(name) != std::string::npos || name.find(shown) != std::string::npos);
}

// A page's title and headings: what the browser's bar and the top of the page say.
std::vector<std::string> headingsOf(const std::string& html) {
  std::vector<std::string> found;
  for (const std::string tag : {"title", "h1", "h2"}) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (auto at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
      const auto end = html.find(close, at);
      if (end != std::string::npos) found.push_back(html.substr(at + open.size(), end - at - open.size()));
    }
  }
  return found;
}

// The topic a link of the site opens in the client rather than in a browser.
std::optional<std::string> threadOf(const std::string& address) {
  static const std::regex query(R"([?&]tid=([0-9]+)(&|$))"), path(R"(/thread-([0-9]+)-1-[^/?]*$)");
  std::smatch match;
  if (std::regex_search(address, match, query) || std::regex_search(address, match, path)) return match[1].str();
  return std::nullopt;
}

std::string text(const boost::json::value& value) {
  return value.is_string() ? std::string(value.as_string()) : std::to_string(hv::integerOf(&value));
}

// Walks the demo as a member meets it: asks the site for what the client shows, and follows what it opens.
class DemoWalk {
 public:
  explicit DemoWalk(forumsite::ForumSite& site) : site_(site), client_(site.baseUrl()) {}

  // One kept connection for the walk's many requests.
  boost::json::value post(const std::string& path, const std::string& form) {
    const auto reply = client_.Post(path, form, "application/x-www-form-urlencoded");
    const auto parsed = reply ? hv::parseJson(reply->body) : std::nullopt;
    return parsed ? *parsed : boost::json::value();
  }

  boost::json::value ask(const std::string& route, const std::string& form = "") {
    return post("/ferrun/app/web/index.php?r=" + route, form);
  }

  std::string sessionOf(std::int64_t uid) {
    const auto session = forumsite::SiteAccounts::openSession(site_.db(), uid);
    return "&accessToken=" + text(session.at("token")) + "&accessSecret=" + text(session.at("secret"));
  }

  // A link of the site opens a topic or a page; a link off the site is the web's.
  std::optional<Link> linkTo(const std::string& name, const std::string& address) {
    if (!address.starts_with(site_.baseUrl() + "/")) return std::nullopt;
    if (const auto topic = threadOf(address)) return Link{name, Opens::Topic, *topic};
    return Link{name, Opens::Page, address};
  }

  // The titles the opened page or screen shows; nothing when it does not open. Many rows open the same.
  const std::vector<std::string>& shownBy(const Link& link) {
    const auto key = std::make_pair(link.opens, link.target);
    if (!shown_.contains(key)) shown_[key] = opened(link);
    return shown_[key];
  }

  // Every link of the demo topics' posts.
  std::vector<Link> topicContents() {
    std::vector<Link> links;
    for (const auto& row : site_.db().query("SELECT content FROM posts WHERE content LIKE '%\"url\"%'")) {
      for (const auto& item : forumsite::SiteTopics::contentForReply(site_, text(row.at("content")))) {
        const auto& fields = item.as_object();
        if (hv::integerOf(&fields.at("type")) != 4) continue;
        if (auto link = linkTo(text(fields.at("infor")), text(fields.at("url")))) links.push_back(*link);
      }
    }
    return links;
  }

  // What a topic's page offers to open, as its manager sees it: 浏览器打开, 评分, 全部评分, 删除, 置顶. The rated
  // topics offer each of them.
  std::vector<Link> topicPages() {
    std::vector<Link> links;
    const auto manager = sessionOf(forumsite::SiteTopicPage::kAdminUid);
    for (const auto& row : site_.db().query("SELECT DISTINCT topic_id AS id FROM rates ORDER BY topic_id")) {
      const auto reply = ask("forum/postlist", "topicId=" + text(row.at("id")) + "&page=1&pageSize=1" + manager);
      const auto& topic = reply.at("topic").as_object();
      links.push_back({text(topic.at("title")), Opens::Page, text(reply.at("forumTopicUrl"))});
      for (const char* panel : {"extraPanel", "managePanel"}) {
        for (const auto& entry : topic.at(panel).as_array()) {
          if (!text(entry.at("action")).empty()) {
            links.push_back({text(entry.at("title")), Opens::Page, text(entry.at("action"))});
          }
        }
      }
      if (const auto* rates = topic.if_contains("rateList")) {
        links.push_back({"全部评分", Opens::Page, text(rates->at("showAllUrl"))});
      }
    }
    return links;
  }

  // The 资讯 modules' pictures and rows, with the addresses their shares give; the articles' links and addresses.
  std::vector<Link> portal() {
    std::vector<Link> links;
    for (const int module : {3, static_cast<int>(forumsite::layout::kFeedModule)}) {
      const auto reply = ask("portal/newslist", "moduleId=" + std::to_string(module) + "&page=1&pageSize=100");
      for (const char* key : {"piclist", "list"}) {
        for (const auto& value : reply.at(key).as_array()) {
          const auto& item = value.as_object();
          const auto title = text(item.at("title")), kind = text(item.at("source_type"));
          if (kind == "topic") links.push_back({title, Opens::Topic, text(item.at("source_id"))});
          if (kind == "news" && text(item.at("source_id")) != "0") {
            links.push_back({title, Opens::Article, text(item.at("source_id"))});
          }
          if (const auto* address = item.if_contains("pic_toUrl"); address && !text(*address).empty()) {
            links.push_back({title, Opens::Page, text(*address)});
          }
          if (const auto* shared = item.if_contains("sourceWebUrl")) {
            links.push_back({title, Opens::Page, text(*shared)});
          }
        }
      }
    }
    for (const auto& row : site_.db().query("SELECT aid FROM articles ORDER BY aid")) {
      const auto info =
          ask("portal/newsview", R"(json={"aid":")" + text(row.at("aid")) + R"("})").at("body").at("newsInfo");
      links.push_back({text(info.at("title")), Opens::Page, text(info.at("articleUrl"))});
      for (const auto& block : info.at("content").as_array()) {
        if (text(block.at("type")) == "url") {
          links.push_back({text(block.at("content")), Opens::Page, text(block.at("url"))});
        }
      }
    }
    return links;
  }

  // The banners and blocks of the configured pages: the topics, boards and modules they open.
  std::vector<Link> layout() {
    std::vector<Link> links;
    const auto body = ask("app/initui", "forumKey=k").at("body");
    for (const auto& module : body.at("moduleList").as_array()) {
      moduleTitles_[text(module.at("id"))] = text(module.at("title"));
      walkLayout(module, links);
    }
    const auto picks = ask("app/moduleconfig", "moduleId=" + std::to_string(forumsite::layout::kPicksModule));
    walkLayout(picks.at("body"), links);
    return links;
  }

  // The square's modules and the ads' landing pages.
  std::vector<Link> kit() {
    std::vector<Link> links;
    const auto square = post("/clientapi/m/getSquare.do", "ak=Hq7bDemoSite2&po=7001");
    for (const auto& module : square.at("sdList").as_array()) {
      links.push_back(
          {text(module.at("mn")), Opens::Page,
           site_.baseUrl() + "/clientapi/m/linkModule.do?ak=Hq7bDemoSite2&uid=0&mid=" + text(module.at("mid"))});
    }
    const auto ads = post("/clientapi/m/getAd.do", "ak=Hq7bDemoSite2");
    for (const auto& value : ads.at("polist").at(0).at("list").as_array()) {
      const auto& ad = value.as_object();
      // A call ad dials; a search ad lands on its own page; the rest on their address.
      if (hv::integerOf(&ad.at("gt")) == 3) continue;
      links.push_back({text(ad.at("tx")), Opens::Page, text(ad.at(hv::integerOf(&ad.at("dt")) == 13 ? "adu" : "du"))});
    }
    return links;
  }

  // The setting file's addresses, the update notice's and the share's download address.
  std::vector<Link> addresses() {
    const auto settings = *hv::HVResources::readJson("holvan-setting.json");
    const std::string origin(settings.at("holvanRequestDominUrl").as_string());
    std::vector<Link> links;
    for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
             {"AboutWebsite", "霍尔凡论坛"}, {"AboutSina", "霍尔凡论坛的微博"}, {"shareDownload_URL", "下载客户端"}}) {
      const auto path = text(settings.at(key)).substr(origin.size());
      links.push_back({name, Opens::Page, site_.baseUrl() + (path.empty() ? "/" : path)});
    }
    const auto update = post("/picsdk/push/update.do", "forumKey=k&versionCode=0");
    links.push_back({"下载客户端", Opens::Page, text(update.at("update").at("link"))});
    links.push_back({"下载客户端", Opens::Page, text(post("/share/weibo/wbList.do", "").at("shareUrl"))});
    return links;
  }

  // The boards' redirects and announcements, the announcements' links.
  std::vector<Link> boards() {
    std::vector<Link> links;
    const auto boards = ask("forum/forumlist");
    for (const auto& category : boards.at("list").as_array()) {
      for (const auto& board : category.at("board_list").as_array()) {
        const auto redirect = text(board.at("forumRedirect"));
        if (!redirect.empty()) links.push_back({text(board.at("board_name")), Opens::Page, redirect});
        const auto list = ask("forum/topiclist", "boardId=" + text(board.at("board_id")) + "&page=1&pageSize=1");
        for (const auto& notice : list.at("anno_list").as_array()) {
          links.push_back({text(notice.at("title")), Opens::Announcement, text(notice.at("announce_id"))});
        }
      }
    }
    for (const auto& row : site_.db().query("SELECT title, infor FROM announcements WHERE type = 'url'")) {
      links.push_back({text(row.at("title")), Opens::Page, site_.baseUrl() + text(row.at("infor"))});
    }
    return links;
  }

  // A member's reply notices and the topics nearby.
  std::vector<Link> memberLists() {
    std::vector<Link> links;
    const auto member = sessionOf(2);
    // A reply notice quotes the topic its 查看 opens; a nearby row shows the topic's title and first text.
    for (const char* kind : {"post", "at"}) {
      const auto notices = ask("message/notifylist", std::string("type=") + kind + "&page=1&pageSize=100" + member);
      for (const auto& notice : notices.at("list").as_array()) {
        links.push_back({text(notice.at("topic_content")), Opens::Topic, text(notice.at("topic_id"))});
      }
    }
    const auto nearby =
        ask("square/surrounding", "poi=topic&longitude=116.397&latitude=39.909&page=1&pageSize=100" + member);
    for (const auto& topic : nearby.at("pois").as_array()) {
      for (const char* shown : {"title", "subject"}) {
        links.push_back({text(topic.at(shown)), Opens::Topic, text(topic.at("topic_id"))});
      }
    }
    return links;
  }

 private:
  std::vector<std::string> opened(const Link& link) {
    switch (link.opens) {
      case Opens::Page: {
        if (!link.target.starts_with(site_.baseUrl() + "/")) return {};
        const auto reply = client_.Get(link.target.substr(site_.baseUrl().size()));
        return reply && reply->status == 200 ? headingsOf(reply->body) : std::vector<std::string>{};
      }
      case Opens::Topic: {
        // A topic's page shows its title over its first text.
        const auto reply = ask("forum/postlist", "topicId=" + link.target + "&page=1&pageSize=1");
        auto shown = titleAt(reply, {"topic", "title"});
        if (!shown.empty()) shown.push_back(text(reply.at("topic").at("content").at(0).at("infor")));
        return shown;
      }
      case Opens::Article:
        return titleAt(ask("portal/newsview", R"(json={"aid":")" + link.target + R"("})"),
                       {"body", "newsInfo", "title"});
      case Opens::Board:
        return titleAt(ask("forum/topiclist", "boardId=" + link.target + "&page=1&pageSize=1"), {"forumInfo", "title"});
      case Opens::Announcement:
        return titleAt(ask("forum/announcement", "id=" + link.target), {"body", "list", "title"});
      case Opens::Module:
        return moduleTitles_[link.target].empty() ? std::vector<std::string>{}
                                                  : std::vector{moduleTitles_[link.target]};
    }
    return {};
  }

  static std::vector<std::string> titleAt(const boost::json::value& reply, std::initializer_list<const char*> path) {
    const boost::json::value* at = &reply;
    for (const char* key : path) {
      const auto* object = at->if_object();
      at = object ? object->if_contains(key) : nullptr;
      if (!at) return {};
    }
    return {text(*at)};
  }

  // A component opening a topic, a board or a module; a tile (with a picture or a line) or a banner names what
  // it opens, where a module's tab is named for its look.
  void walkLayout(const boost::json::value& value, std::vector<Link>& links) {
    if (const auto* array = value.if_array()) {
      for (const auto& element : *array) walkLayout(element, links);
      return;
    }
    const auto* object = value.if_object();
    if (!object) return;
    const auto* params = object->if_contains("extParams");
    const auto* fields = params ? params->if_object() : nullptr;
    const auto title = object->contains("title") ? text(object->at("title")) : "";
    const auto desc = object->contains("desc") ? text(object->at("desc")) : "";
    const bool tile = !desc.empty() || (object->contains("icon") && !text(object->at("icon")).empty());
    for (const auto& name : {title, desc}) {
      if (name.empty() || !fields) continue;
      if (const auto* topic = fields->if_contains("topicId")) links.push_back({name, Opens::Topic, text(*topic)});
      if (const auto* board = fields->if_contains("forumId"); board && tile) {
        links.push_back({name, Opens::Board, text(*board)});
      }
      if (const auto* module = fields->if_contains("moduleId")) links.push_back({name, Opens::Module, text(*module)});
    }
    for (const auto& [key, child] : *object) {
      if (key != "extParams") walkLayout(child, links);
    }
  }

  forumsite::ForumSite& site_;
  httplib::Client client_;
  std::map<std::string, std::string> moduleTitles_;
  std::map<std::pair<Opens, std::string>, std::vector<std::string>> shown_;
};

TEST_F(SiteDemoDataTest, BoardRedirectsAndPostLinksPointAtThisSite) {
  const auto boards = posted(site(), "/ferrun/app/web/index.php?r=forum/forumlist", "");
  ASSERT_TRUE(boards.is_object());
  std::vector<std::string> redirects;
  for (const auto& category : boards.at("list").as_array()) {
    for (const auto& board : category.at("board_list").as_array()) {
      const auto& redirect = board.at("forumRedirect").as_string();
      if (!redirect.empty()) redirects.emplace_back(redirect);
    }
  }
  ASSERT_FALSE(redirects.empty());
  for (const auto& redirect : redirects) EXPECT_TRUE(redirect.starts_with(site().baseUrl() + "/")) << redirect;

  std::vector<std::string> links;
  for (const auto& row : site().db().query("SELECT content FROM posts WHERE content LIKE '%\"url\"%' LIMIT 5")) {
    for (const auto& item : forumsite::SiteTopics::contentForReply(site(), std::string(row.at("content").as_string()))) {
      if (const auto* url = item.as_object().if_contains("url")) links.emplace_back(url->as_string());
    }
  }
  ASSERT_FALSE(links.empty());
  for (const auto& link : links) EXPECT_TRUE(link.starts_with(site().baseUrl() + "/")) << link;
}

TEST_F(SiteDemoDataTest, PortalItemsCarryTheTitlesOfTheTopicsTheyOpen) {
  int topics = 0;
  for (const int module : {3, 4}) {
    const auto portal = posted(site(), "/ferrun/app/web/index.php?r=portal/newslist",
                               "moduleId=" + std::to_string(module) + "&page=1&pageSize=20");
    ASSERT_TRUE(portal.is_object()) << module;
    for (const char* key : {"piclist", "list"}) {
      for (const auto& item : portal.at(key).as_array()) {
        if (item.at("source_type") != "topic") continue;
        const auto rows = site().db().query("SELECT title FROM topics WHERE id = ?", {item.at("source_id")});
        ASSERT_EQ(rows.size(), 1u) << item.at("source_id");
        EXPECT_EQ(item.at("title"), rows.front().at("title")) << module << " " << key;
        ++topics;
      }
    }
  }
  EXPECT_GT(topics, 10);
}

// Every board a quick post offers is a board of the board list, under its name there.
TEST_F(SiteDemoDataTest, QuickPostBoardsAreBoardsOfTheList) {
  std::map<std::int64_t, std::string> listed;
  for (const auto& row : site().db().query("SELECT id, name FROM boards")) {
    listed[row.at("id").as_int64()] = std::string(row.at("name").as_string());
  }
  const auto layout = posted(site(), "/ferrun/app/web/index.php?r=app/initui", "forumKey=k");
  ASSERT_TRUE(layout.is_object());
  int offered = 0;
  for (const auto& module : layout.at("body").at("moduleList").as_array()) {
    for (const auto& component : module.at("componentList").as_array()) {
      const auto* params = component.as_object().if_contains("extParams");
      const auto* boards = params ? params->as_object().if_contains("fastpostForumIds") : nullptr;
      if (!boards) continue;
      for (const auto& board : boards->as_array()) {
        const auto fid = hv::integerOf(&board.at("fid"));
        ASSERT_TRUE(listed.contains(fid)) << fid;
        EXPECT_EQ(board.at("title").as_string(), listed[fid]) << fid;
        ++offered;
      }
    }
  }
  EXPECT_GE(offered, 4);
}

// Search finds what members posted, and each hit names the topic it opens.
TEST_F(SiteDemoDataTest, SearchFindsTheForumsOwnTopics) {
  forumsite::NewTopic topic;
  topic.boardId = 2;
  topic.uid = 3;
  topic.userName = "小红";
  topic.title = "今天的收获";
  topic.content = {boost::json::object{{"type", 0}, {"infor", "在玄武湖边捡到一片银杏叶"}}};
  const auto id = forumsite::SiteTopics::insertTopic(site().db(), topic, forumsite::SiteTopics::nowMs());
  const auto station = hv::HVResources::readJson("Station-Setting.json");
  const auto forumKey = hv::textIfPresent(hv::hv_getObjectForKey(*station, "ForumKey")).value_or("");
  const auto search = [&](const std::string& keyword) {
    const auto reply = posted(site(), "/ferrun/app/web/index.php?r=search/searchtopic",
                              "forumKey=" + forumKey + "&baseUrl=x&page=1&pageSize=20&keyword=" +
                                  httplib::detail::encode_query_param(keyword));
    return reply.at("phpResult").at("list").as_array();
  };
  for (const char* keyword : {"收获", "银杏叶"}) {
    const auto hits = search(keyword);
    ASSERT_EQ(hits.size(), 1u) << keyword;
    EXPECT_EQ(hits[0].at("topic_id"), id) << keyword;
    EXPECT_EQ(hits[0].at("title"), "今天的收获");
  }
  for (const auto& hit : search("周末")) {
    const auto rows = site().db().query("SELECT title FROM topics WHERE id = ?", {hit.at("topic_id")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(hit.at("title"), rows.front().at("title"));
  }
  EXPECT_TRUE(search("infor").empty()) << "the stored post's keys are no text of it";
}

// A classified topic heads its post with what the member chose, by the titles the form offered.
TEST_F(SiteDemoDataTest, AClassifiedChoiceIsStoredByItsTitle) {
  hvtest::logInDemoMember(site(), 2);
  const struct {
    const char* sortId;
    const char* values;
    const char* line;
  } cases[] = {{"1", R"({"goods":"相机","price":"800","state":"2"})", "成色：九成新"},
               {"3", R"({"job":"工程师","welfare":"1,3","city":"sh"})", "福利：五险,年假"},
               {"3", R"({"job":"工程师","city":"sh"})", "城市：上海"},
               {"1", R"({"goods":"相机","state":"9"})", "成色：9"},
               {"3", R"({"job":"工程师","salary":"8000"})", "月薪：8000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    hv::HVTopicPost topic;
    topic.Act = "new";
    topic.BoardId = "2";
    topic.TopID = c.sortId;
    topic.Title = "出一台相机";
    topic.Classified = c.values;
    topic.Content = R"([{"type":"0","infor":"九成新，包邮"}])";
    ASSERT_TRUE(hv::HVTopicSendService::SendPostWithTopID(topic)->rs);
    const auto stored = site().db().query(
        "SELECT p.content FROM topics t JOIN posts p ON p.topic_id = t.id AND p.is_main = 1 ORDER BY t.id DESC LIMIT "
        "1");
    ASSERT_EQ(stored.size(), 1u);
    const auto content = hv::parseJson(std::string(stored.front().at("content").as_string()));
    ASSERT_TRUE(content && content->is_array());
    const std::string block(content->as_array().front().at("infor").as_string());
    EXPECT_NE(block.find(c.line), std::string::npos) << block;
  }
}

// 社区官网 and the about page's address lead to the site's own home, which answers.
TEST_F(SiteDemoDataTest, TheOfficialSiteBoardOpensThePagesHome) {
  const auto boards = posted(site(), "/ferrun/app/web/index.php?r=forum/forumlist", "");
  std::string official;
  for (const auto& category : boards.at("list").as_array()) {
    for (const auto& board : category.at("board_list").as_array()) {
      if (board.at("board_name") == "社区官网") official = board.at("forumRedirect").as_string();
    }
  }
  ASSERT_TRUE(official.starts_with(site().baseUrl())) << official;
  const auto home = page(site(), official.substr(site().baseUrl().size()));
  EXPECT_NE(home.find("<title>霍尔凡论坛</title>"), std::string::npos) << home;
  EXPECT_NE(home.find("茶馆"), std::string::npos) << "the home lists the boards";
  EXPECT_TRUE(page(site(), "/no-such-page").empty()) << "the root is one page, not every path";
  EXPECT_TRUE(posted(site(), "/ferrun/app/web/index.php?r=forum/forumlist", "").is_object())
      << "the site's replies still answer";
}

// The setting file's 新浪微博 and download addresses open pages of this site; the download page offers the build
// the update notice offers.
TEST_F(SiteDemoDataTest, TheSettingsSocialAndDownloadAddressesOpenTheirPages) {
  const auto read = hv::HVResources::readJson("holvan-setting.json");
  ASSERT_TRUE(read);
  const auto& settings = *read;
  const std::string origin(settings.at("holvanRequestDominUrl").as_string());
  const std::pair<const char*, std::vector<std::string>> addresses[] = {
      {"AboutSina", {"<title>霍尔凡论坛的微博</title>", "官方微博"}},
      {"shareDownload_URL", {"<title>下载客户端</title>", "霍尔凡论坛 2.5.0", "帖子页支持语音回复"}},
  };
  for (const auto& [key, texts] : addresses) {
    SCOPED_TRACE(key);
    const std::string address(settings.at(key).as_string());
    ASSERT_TRUE(address.starts_with(origin + "/")) << address;
    const auto html = page(site(), address.substr(origin.size()));
    for (const auto& text : texts) EXPECT_NE(html.find(text), std::string::npos) << html;
    EXPECT_TRUE(page(site(), address.substr(origin.size()) + "/more").empty()) << "one page, not every path under it";
  }
  EXPECT_NE(page(site(), "/download?invite=ABC123").find("<title>下载客户端</title>"), std::string::npos)
      << "a member's shared address carries an invite code";
}

// Each square module opens a page about it.
TEST_F(SiteDemoDataTest, SquareModulesOpenPagesWithContent) {
  for (const auto& [mid, name] : std::vector<std::pair<std::string, std::string>>{{"7101", "会员活动"},
                                                                                  {"7102", "积分商城"},
                                                                                  {"7103", "同城摄影"},
                                                                                  {"7104", "茶友问答"},
                                                                                  {"7105", "本地版块"}}) {
    const auto html = page(site(), "/clientapi/m/linkModule.do?ak=Hq7bDemoSite2&uid=0&mid=" + mid);
    EXPECT_NE(html.find("<title>" + name + "</title>"), std::string::npos) << mid;
    EXPECT_NE(html.find("<p>"), std::string::npos) << mid;
    EXPECT_EQ(html.find("模块 " + mid), std::string::npos) << mid;
  }
  EXPECT_TRUE(page(site(), "/clientapi/m/linkModule.do?mid=9999").empty());
}

// The demo has no phones: a member reads the sign-up code the site sent on the site's inbox page.
TEST_F(SiteDemoDataTest, ASentSignUpCodeCanBeReadOnTheInboxPage) {
  EXPECT_NE(page(site(), std::string(forumsite::SiteAccounts::kSmsInboxPath)).find("还没有"), std::string::npos);
  for (const char* mobile : {"13800138000", "13900139000"}) {
    const auto sent = posted(site(), "/ferrun/app/web/index.php?r=user/getmobilecode", std::string("mobile=") + mobile);
    ASSERT_EQ(hv::integerOf(&sent.at("rs")), 1) << mobile;
  }
  const auto inbox = page(site(), std::string(forumsite::SiteAccounts::kSmsInboxPath));
  for (const auto& row : site().db().query("SELECT mobile, code FROM sms_codes")) {
    EXPECT_NE(inbox.find(std::string(row.at("mobile").as_string()) + "：验证码 <b>" +
                         std::string(row.at("code").as_string()) + "</b>"),
              std::string::npos)
        << inbox;
  }
  EXPECT_LT(inbox.find("13900139000"), inbox.find("13800138000")) << "the newest first";
}

// Every link and row of the demo opens what it names: a page of the site (not a missing one) or a topic, article,
// board, announcement or module whose title says what the link or row said.
TEST_F(SiteDemoDataTest, EveryLinkAndRowOfTheDemoOpensWhatItNames) {
  forumsite::SiteHostileTexts::seed(site());  // as the demo starts
  DemoWalk walk(site());
  const std::pair<const char*, std::function<std::vector<Link>()>> places[] = {
      {"the topics' contents", [&] { return walk.topicContents(); }},
      {"the topics' pages", [&] { return walk.topicPages(); }},
      {"资讯", [&] { return walk.portal(); }},
      {"the configured pages", [&] { return walk.layout(); }},
      {"the square and the ads", [&] { return walk.kit(); }},
      {"the settings", [&] { return walk.addresses(); }},
      {"the boards", [&] { return walk.boards(); }},
      {"a member's lists", [&] { return walk.memberLists(); }},
  };
  for (const auto& [place, gather] : places) {
    SCOPED_TRACE(place);
    const auto links = gather();
    EXPECT_FALSE(links.empty());
    for (const auto& link : links) {
      const auto& shown = walk.shownBy(link);
      EXPECT_TRUE(std::ranges::any_of(shown, [&](const std::string& title) { return names(title, link.name); }))
          << "\"" << link.name << "\" opens " << link.target << ", which shows "
          << (shown.empty() ? std::string("nothing") : "\"" + shown.front() + "\"");
    }
  }
}

}  // namespace
