/*
 * Checks the local forum site that stands behind the client's requests: its route keys, replies,
 * injected answers, error envelopes and database. Apart from the route key test, which needs no
 * running site, the tests share the SiteTest fixture. They send requests through HVHttpRequest by
 * path number and then look at the reply, at what the site recorded, or directly at its database.
 */
#include "ForumSite.h"
#include "SiteAccounts.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using forumsite::ForumSite;

TEST(ForumSiteRouteKeyTest, KeysJoinPathAndRoute) {
  EXPECT_EQ(ForumSite::routeKey("URL_SUFFIX_TOPICLIST"), "/ferrun/app/web/index.php?r=forum/topiclist");
  // The r parameter stays in the key because index.php serves many routes; later parameters such
  // as type=image are dropped.
  EXPECT_EQ(ForumSite::routeKey("/ferrun/app/web/index.php?r=forum/sendattachmentex&type=image"),
            "/ferrun/app/web/index.php?r=forum/sendattachmentex");
  EXPECT_EQ(ForumSite::routeKey("http://h:1/message/heart.do"), "/message/heart.do");
  EXPECT_EQ(ForumSite::routeKey("/message/heart.do"), "/message/heart.do");
}

class ForumSiteTest : public hvtest::SiteTest {};

TEST_F(ForumSiteTest, AnswersTheConfigurationFromDemoData) {
  const boost::json::value reply = hv::HVHttpRequest::requestURLWithPath(27, {{"forumKey", "k"}});
  EXPECT_TRUE(hv::booleanOf(hv::hv_getObjectForKey(reply, "rs")));
  const auto* body = hv::hv_getObjectForKey(reply, "body");
  const auto* items = hv::hv_getObjectForKey(hv::hv_getObjectForKey(body, "navigation"), "navItemList");
  const auto* modules = hv::hv_getObjectForKey(body, "moduleList");
  ASSERT_TRUE(items && items->is_array() && modules && modules->is_array());
  EXPECT_EQ(items->as_array().size(), 5u);
  // A navigation item pointing at a module id absent from moduleList would open nothing, so each
  // id is looked up there.
  for (const auto& item : items->as_array()) {
    const auto moduleId = hv::integerOf(hv::hv_getObjectForKey(item, "moduleId"));
    EXPECT_TRUE(std::any_of(modules->as_array().begin(), modules->as_array().end(), [&](const auto& m) {
      return hv::integerOf(hv::hv_getObjectForKey(m, "id")) == moduleId;
    })) << moduleId;
  }
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_APP_INIT_CONFIG").front().fields.find("forumKey")->second, "k");
}

TEST_F(ForumSiteTest, InjectionsLastTheirNumberOfTimes) {
  // With times = 2 the first two requests get rs 0, and the third falls back to the site's own
  // reply with rs 1.
  site().inject("URL_SUFFIX_APP_INIT_CONFIG", {.body = R"({"rs":0})", .times = 2});
  for (int i = 0; i < 2; ++i) EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(27, {}), (boost::json::object{{"rs", 0}}));
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(27, {}).at("rs"), 1);
}

TEST_F(ForumSiteTest, UnknownRoutesAndHandlerFaultsAnswerWithAFailedEnvelope) {
  // Path 53 has no handler yet; the route added below gives it one that throws. Both cases must
  // answer rs 0, and both requests are still recorded.
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(53, {}).at("rs"), 0);
  site().route("URL_SUFFIX_TOPIC_THEME", [](const forumsite::RecordedRequest&) -> boost::json::value {
    throw std::runtime_error("broken");
  });
  EXPECT_EQ(hv::HVHttpRequest::requestURLWithPath(53, {}).at("rs"), 0);
  EXPECT_EQ(site().requests().size(), 2u);
}

TEST_F(ForumSiteTest, TheDatabaseBindsValuesAndRollsBackFailedTransactions) {
  auto& db = site().db();
  db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL)");
  // The quote and the DROP TABLE text come back unchanged only if the value is bound, not pasted
  // into the SQL.
  const auto id = db.run("INSERT INTO t (name, score) VALUES (?, ?)", {"'); DROP TABLE t; --", 1.5});
  const auto rows = db.query("SELECT * FROM t WHERE id = ?", {id});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().at("name"), "'); DROP TABLE t; --");
  EXPECT_EQ(rows.front().at("score"), 1.5);
  // The exception must reach the caller and the inner insert must vanish, leaving a count of 1:
  // the row added before the transaction.
  EXPECT_THROW(db.transaction([](forumsite::SiteDb& inner) {
                 inner.run("INSERT INTO t (name) VALUES (?)", {"undone"});
                 throw std::runtime_error("undo");
               }),
               std::runtime_error);
  EXPECT_EQ(db.query("SELECT COUNT(*) AS n FROM t").front().at("n"), 1);
}

// Stored paths go out as addresses of the site, as a forum sends them: the client loads them as they come.
TEST_F(ForumSiteTest, StoredPathsOfTheSiteGoOutAsItsAddresses) {
  // Only a path with a leading slash gains the base address. Full addresses, relative paths, empty
  // text, null and numbers pass through unchanged.
  const struct {
    boost::json::value stored;
    boost::json::value sent;
  } cases[] = {
      {"/avatar/2.png", boost::json::value(site().baseUrl() + "/avatar/2.png")},
      {"http://example.org/a.png", "http://example.org/a.png"},
      {"avatar/2.png", "avatar/2.png"},
      {"", ""},
      {nullptr, nullptr},
      {7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(site().db().query("SELECT site_address(?) AS a", {c.stored}).front().at("a"), c.sent) << c.stored;
  }
  // Account lookups must apply the same conversion to the avatar.
  const auto member = forumsite::SiteAccounts::account(site().db(), 2);
  ASSERT_TRUE(member);
  EXPECT_EQ(member->at("avatar"), boost::json::value(site().baseUrl() + "/avatar/2.png"));
}

}  // namespace
