/*
 * Drives the notice list screen, one component that serves mentions, replies and friend requests
 * according to the type it is opened with. Opening it asks the site for a page of that kind; a
 * good reply fills rows(), sets the kind's stored counter to 0 and announces the new count through
 * the message centre, while a failed one toasts and leaves the counter alone. Tests that need a
 * bad reply inject it before the request that should receive it, either the opening or a refresh.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "SiteMessages.h"
#include "core/HVUserDefaults.h"
#include "framework/HVRouteTargets.h"
#include "messages/HVFriendNoticeCell.h"
#include "messages/HVNoticeListComponentView.h"
#include "messages/HVReplyNoticeCell.h"
#include "messages/MessageScreensTest.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"

namespace hvtest {
namespace {

using hv::HVNoticeListComponentView;

class HVNoticeListTest : public MessageScreensTest {
 protected:
  // Reads a counter under the member's key: "at" gives "2_at_count", where 2 is kMe. No value
  // comes back when nothing was stored, which differs from a stored "0".
  std::optional<std::string> count(const char* kind) {
    return hv::HVUserDefaults::standardUserDefaults().stringForKey(std::string("2_") + kind + "_count");
  }
};

TEST_F(HVNoticeListTest, EachKindPagesByTwentyAndClearsItsCounter) {
  forumsite::SiteMessages::seedNotices(site().db(), kMe, 24);  // 25 of each kind with the one there
  struct Row {
    const char* type;
    const char* sent;
    const char* kind;
    const char* key;
  };
  // One kind goes by several names: the screen's type, the type sent to the site, the part in the
  // counter's key and the field in the announced change. Replies, for example, are "replyList",
  // "post", "reply" and "replyCount".
  for (const Row& row : std::vector<Row>{{"atList", "at", "at", "atCount"},
                                         {"replyList", "post", "reply", "replyCount"},
                                         {"newFirendList", "friend", "friend", "friendCount"}}) {
    SCOPED_TRACE(row.type);
    // A count other than zero, so that the "0" checked below can come only from opening the list.
    hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value("5"),
                                                         std::string("2_") + row.kind + "_count");
    // Requests and states of the previous round are dropped; otherwise at(0) below would find the
    // request of another kind.
    site().clearRequests();
    takeStates();
    auto* list = open<HVNoticeListComponentView>(row.type);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 20u);
    EXPECT_EQ(sentField(site().requestsTo("URL_SUFFIX_POST_NOTICES").at(0), "type"), row.sent);
    EXPECT_EQ(count(row.kind), "0");
    const auto states = takeStates();
    // A recorded state is its number, a space and the payload as JSON, for example 0
    // {"atCount":"0"}. The whole record is searched because opening may post other states too.
    EXPECT_NE(std::find(states.begin(), states.end(), std::string("0 {\"") + row.key + "\":\"0\"}"), states.end());
    list->tableView()->onLoadMore();
    settle();
    // 24 seeded notices and the one already there make 25: 20 on the first page and 5 on the
    // second, added to the rows and not put in their place.
    EXPECT_EQ(list->rows().size(), 25u);
    nav_->popViewControllerAnimated(false);
    settle();
  }
}

// The heartbeat counts the member's unread notices; the list that shows them clears the count.
TEST_F(HVNoticeListTest, AnUnreadMentionRaisesTheCounterUntilItsListIsOpened) {
  // The fixture marks all notices read, so this one mention is the whole count the heartbeat
  // reports.
  site().db().run("UPDATE notices SET unread = 1 WHERE uid = 2 AND kind = 'at'");
  heartbeat();
  EXPECT_EQ(count("at"), "1");
  // The reply counter may not have been stored at all, which means the same as zero here.
  EXPECT_EQ(count("reply").value_or("0"), "0");
  ASSERT_TRUE(open<HVNoticeListComponentView>("atList"));
  EXPECT_EQ(count("at"), "0");
  // A second heartbeat asks the site again: had the list cleared the stored counter alone, the
  // count would return to 1.
  heartbeat();
  EXPECT_EQ(count("at"), "0") << "read on the site too";
}

TEST_F(HVNoticeListTest, AFailedPageToastsAndKeepsTheCounter) {
  hv::HVUserDefaults::standardUserDefaults().setObject(boost::json::value("5"), "2_at_count");
  // Injected before the list opens, because the opening itself sends the request.
  site().inject("URL_SUFFIX_POST_NOTICES", {.body = R"({"rs":0,"head":{"errInfo":"加载失败"}})", .times = 1});
  auto* list = open<HVNoticeListComponentView>("atList");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->rows().empty());
  // The counter is cleared by a page that arrived, not by the opening, so unread notices the
  // member has not seen stay counted.
  EXPECT_EQ(count("at"), "5");
  ASSERT_FALSE(alerts_.toasts().empty());
  EXPECT_EQ(alerts_.toasts().back(), std::make_pair(std::string("加载失败"), 1.0));
}

TEST_F(HVNoticeListTest, RowsOpenTheTopicTheComposerTheWriterAndTheFriendPage) {
  recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
  recordRoute<hv::route::UserCent>("HVUserCentViewController");
  recordRoute<hv::route::Publish>("NewPublishViewController");
  recordRoute<hv::route::WebView>("HVWebViewController");
  auto* replies = open<HVNoticeListComponentView>("replyList");
  ASSERT_TRUE(replies);
  auto* reply = ui::testing::findView<hv::HVReplyNoticeCell>(replies->tableView());
  ASSERT_TRUE(reply);
  ui::testing::tap(reply->detailBtn());
  settle();
  EXPECT_EQ(topRouteName(), "HVTopicContentViewController");
  nav_->popViewControllerAnimated(false);
  ui::testing::tap(reply->replyBtn());
  settle();
  EXPECT_EQ(topRouteName(), "NewPublishViewController");
  nav_->popViewControllerAnimated(false);
  ui::testing::tap(reply->iconImg());
  settle();
  EXPECT_EQ(topRouteName(), "HVUserCentViewController");
  nav_->popViewControllerAnimated(false);
  // The first pop closes the writer's page, this one the reply list, so the friend list opens on
  // the stack the test began with.
  nav_->popViewControllerAnimated(false);
  settle();

  auto* friends = open<HVNoticeListComponentView>("newFirendList");
  ASSERT_TRUE(friends);
  auto* request = ui::testing::findView<hv::HVFriendNoticeCell>(friends->tableView());
  ASSERT_TRUE(request);
  ASSERT_FALSE(request->button()->isHidden());
  ui::testing::tap(request->button());
  settle();
  ASSERT_NE(topRoute<hv::route::WebView>(), nullptr);
  const std::string page = topRoute<hv::route::WebView>()->url;
  // rfind from position 0 can match at the very start only, so a result of 0 means the address
  // begins with the site's own.
  ASSERT_EQ(page.rfind(site().baseUrl(), 0), 0u) << "an address the site answers";

  // The member agrees on the page; back on the list the request is answered and offers nothing more.
  httplib::Client browser(site().baseUrl());
  // The client already holds the base address, so the address is cut down to the path and query
  // after it.
  const auto answered = browser.Get(page.substr(site().baseUrl().size()));
  ASSERT_TRUE(answered);
  EXPECT_NE(answered->body.find("已同意好友请求"), std::string::npos);
  nav_->popViewControllerAnimated(false);
  settle();
  // The cell is looked up again, since the list may have built its rows anew with the answered
  // request.
  request = ui::testing::findView<hv::HVFriendNoticeCell>(friends->tableView());
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->button()->isHidden());
  EXPECT_EQ(request->descLabel()->text(), "已同意 李雷 的好友请求");
}

// Broken pages: a failure toasts and keeps the rows, odd entries lay out as rows, an empty page keeps the rows.
TEST_F(HVNoticeListTest, BrokenNoticePagesLoseNothingAndCrashNothing) {
  auto* list = open<HVNoticeListComponentView>("replyList");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rows().size(), 1u);
  struct Case {
    const char* body;
    std::size_t rows;
  };
  // The list begins with one reply notice, and each case starts from what the last one left.
  // Unlike the conversation list, a successful reply whose list is a string keeps the row here.
  // The two odd entries then replace it, giving 2.
  for (const Case& broken :
       std::vector<Case>{{"not json", 1},
                         {R"({"rs":1,"list":"oops"})", 1},
                         {R"({"rs":1,"list":[3,{"reply_content":{"a":1},"topic_content":["x"],"replied_date":"soon",)"
                          R"("reply_nick_name":"<b>\u202e</b>","icon":"file:///etc/passwd"}]})",
                          2}}) {
    SCOPED_TRACE(broken.body);
    site().inject("URL_SUFFIX_POST_NOTICES", {.body = broken.body, .times = 1});
    list->tableView()->onRefresh();
    settle();
    EXPECT_EQ(list->rows().size(), broken.rows);
    list->tableView()->layoutIfNeeded();
  }
}

// A friend action's address comes from outside: only a web address reaches the browser.
TEST_F(HVNoticeListTest, AFriendActionOpensOnlyAWebAddress) {
  recordRoute<hv::route::WebView>("HVWebViewController");
  auto* list = open<HVNoticeListComponentView>("newFirendList");
  ASSERT_TRUE(list);
  // The web address has to stay last: nothing pops the page it opens, and a refused address after
  // it would still find that page on top.
  for (const auto& [redirect, opens] : std::vector<std::pair<std::string, bool>>{
           {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"https://friends.example/ok?uid=3", true}}) {
    SCOPED_TRACE(redirect);
    // Friend requests arrive under body.data, not in the list field that replies use. In these
    // braces a list of pairs becomes an object, and the extra pair around it makes data and
    // actions arrays of one entry.
    const boost::json::object reply{
        {"rs", 1},
        {"body",
         {{"data",
           {{{"author", "李雷"}, {"authorId", 5}, {"actions", {{{"redirect", redirect}, {"title", "同意"}}}}}}}}}};
    site().inject("URL_SUFFIX_POST_NOTICES", {.body = boost::json::serialize(reply), .times = 1});
    list->tableView()->onRefresh();
    settle();
    // Looked up in each round because the refresh may replace the cells.
    auto* request = ui::testing::findView<hv::HVFriendNoticeCell>(list->tableView());
    ASSERT_TRUE(request);
    ui::testing::tap(request->button());
    settle();
    auto* page = topRoute<hv::route::WebView>();
    EXPECT_EQ(page != nullptr, opens);
    if (page) {
      EXPECT_EQ(page->url, redirect);
    }
  }
}

}  // namespace
}  // namespace hvtest
