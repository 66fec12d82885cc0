// The demo site's data agrees with itself: links lead to the site that serves them, whatever port it runs on,
// and what a list shows is what its row opens.
#include <httplib.h>

#include "SiteAccounts.h"
#include "SiteTopics.h"

#include <map>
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

}  // namespace
