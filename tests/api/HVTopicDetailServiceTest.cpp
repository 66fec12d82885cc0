// Topic pages, favourites, likes and votes against the local forum site.
#include <gtest/gtest.h>

#include "SiteTopics.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicDetailSupportServiceHelp.h"
#include "api/HVTopicDetailVoteServiceHelp.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"
#include "support/TopicRows.h"

namespace {

using hvtest::rowAs;
using hvtest::rowKinds;
using hvtest::sentField;

class HVTopicDetailServiceTest : public hvtest::SiteTest {
 protected:
  // A topic of board 3 by member 2 with 25 replies, every fifth by member 4.
  std::int64_t topicWithReplies() {
    forumsite::NewTopic topic;
    topic.boardId = 3;
    topic.uid = 2;
    topic.userName = "小明";
    topic.title = "长帖";
    // Two content parts, type 0 for text and type 1 for a picture. The picture path has no host,
    // so the page test can check that the site's base address is put in front.
    topic.content = {{{"type", 0}, {"infor", "正文"}}, {{"type", 1}, {"infor", "/forum-site/pic/9.png"}}};
    const auto id = forumsite::SiteTopics::insertTopic(site().db(), topic, forumsite::SiteTopics::nowMs());
    for (int i = 0; i < 25; ++i) {
      // Replies 0, 5, 10, 15 and 20 come from member 4 and the other twenty from member 3. At ten
      // a page that makes three pages for everyone and one page for member 4 alone.
      forumsite::NewReply reply{
          id, i % 5 == 0 ? 4 : 3, 0, "甲", "", {{{"type", 0}, {"infor", "回复" + std::to_string(i)}}}};
      forumsite::SiteTopics::insertReply(site().db(), reply, forumsite::SiteTopics::nowMs());
    }
    return id;
  }

  // Needs at least one page request to have been made, as it takes the last element without
  // checking.
  forumsite::RecordedRequest lastPageRequest() { return site().requestsTo("URL_SUFFIX_TOPIC_AND_REPLY").back(); }
};

TEST_F(HVTopicDetailServiceTest, LoadsPagesAndKeepsOneShareItem) {
  const auto id = std::to_string(topicWithReplies());
  hv::HVTopicDetailService service("3", id, "flat", "0");
  const auto first = service.refreshGetTopicDetail();
  ASSERT_TRUE(first->rs);
  const auto sent = lastPageRequest();
  // The value "<absent>" is what sentField gives for a field that was not sent. The service was
  // built without an author, so authorId must be left out rather than sent empty.
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{{"page", "1"},
                                                                                    {"pageSize", "10"},
                                                                                    {"boardId", "3"},
                                                                                    {"topicId", id},
                                                                                    {"order", "0"},
                                                                                    {"authorId", "<absent>"}}) {
    EXPECT_EQ(sentField(sent, name), value) << name;
  }
  // 25 replies at 10 a page give 10, 10 and 5.
  EXPECT_EQ(first->pageCount, 3);
  EXPECT_EQ(first->forumName, "摄影");
  const auto kinds = rowKinds(first->cellListArr);
  // The size check comes first because the comparison below takes the first six rows by iterator.
  ASSERT_GE(kinds.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 6),
            (std::vector<std::string>{"title", "text", "image", "bottom", "rate", "replyTop"}));
  EXPECT_EQ(rowAs<hv::HVContentImageInfo>(first->cellListArr, 2)->infor, site().baseUrl() + "/forum-site/pic/9.png");
  // The service owns one share item that changes with every page loaded, while each page model
  // carries a copy from its own load. Both are checked here and again after page 2.
  EXPECT_EQ(service.shareMode->shareTitle, "长帖");
  EXPECT_EQ(first->shareMode.shareTitle, "长帖");

  const auto second = service.getTopicDetail();
  ASSERT_TRUE(second->rs);
  EXPECT_EQ(sentField(lastPageRequest(), "page"), "2");
  EXPECT_EQ(rowKinds(second->cellListArr).front(), "replyTop");
  // Page 2 starts with replies and has no topic row to take a title or picture from, so these
  // become empty. The share address is still filled in.
  EXPECT_EQ(service.shareMode->shareTitle, "");
  EXPECT_EQ(service.shareMode->shareIcon, "");
  EXPECT_EQ(service.shareMode->shareUrl, site().baseUrl() + "/forum-site/topic/" + id);
  EXPECT_EQ(second->shareMode.shareTitle, "");
  EXPECT_EQ(first->shareMode.shareTitle, "长帖");  // a later page leaves an earlier one's copy alone

  service.getTopicDetail();
  // The third page is the last, and asking for another returns null instead of a model, so callers
  // must check for it.
  EXPECT_FALSE(service.hasNext);
  EXPECT_EQ(service.getTopicDetail(), nullptr);
}

TEST_F(HVTopicDetailServiceTest, JumpsAreRememberedByRefreshFilterAndOrder) {
  const auto id = std::to_string(topicWithReplies());
  hv::HVTopicDetailService service("3", id, std::nullopt, "0");
  // Jumping to page 2 makes it the page that later reloads start from: the refresh asks for 2
  // again and not for 1, and the next page after it is 3.
  EXPECT_EQ(service.getTopicDetailWithPage(boost::json::value("2"))->page, 2);
  service.refreshGetTopicDetail();
  EXPECT_EQ(sentField(lastPageRequest(), "page"), "2");
  service.getTopicDetail();
  EXPECT_EQ(sentField(lastPageRequest(), "page"), "3");

  const auto filtered = service.resetAuthorId("4");
  // The filter also reloads from the remembered page 2, although member 4 has only five replies
  // and so a single page. The request still succeeds and reports a page count of 1.
  EXPECT_EQ(sentField(lastPageRequest(), "page"), "2");
  EXPECT_EQ(sentField(lastPageRequest(), "authorId"), "4");
  EXPECT_TRUE(filtered->rs);
  EXPECT_EQ(filtered->pageCount, 1);

  // Removing the filter and changing the order each send a request of their own. The last one must
  // carry the new order and no author.
  service.resetAuthorId(std::nullopt);
  service.resetOrder("1");
  EXPECT_EQ(sentField(lastPageRequest(), "order"), "1");
  EXPECT_EQ(sentField(lastPageRequest(), "authorId"), "<absent>");
}

TEST_F(HVTopicDetailServiceTest, AFailedNextPageIsAskedAgain) {
  const auto id = std::to_string(topicWithReplies());
  hv::HVTopicDetailService service("3", id, std::nullopt, "0");
  service.refreshGetTopicDetail();
  // The reply fails but still says that more pages follow, so the service stays on page 1 with
  // more to load, and the next call asks for page 2 again.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY",
                {.body = R"({"rs": 0, "has_next": 1, "head": {"errInfo": "稍后再试"}})", .times = 1});
  const auto failed = service.getTopicDetail();
  EXPECT_FALSE(failed->rs);
  EXPECT_EQ(failed->errorInfo, "稍后再试");
  EXPECT_TRUE(failed->cellListArr.empty());
  EXPECT_EQ(service.page, 1u);
  service.getTopicDetail();
  EXPECT_EQ(sentField(lastPageRequest(), "page"), "2");

  // Dropped twice, so that a retry of the same request is lost as well. With no reply there is no
  // has_next to read, and paging ends, unlike after the failure above.
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.body = std::nullopt, .dropConnection = true, .times = 2});
  const auto lost = service.getTopicDetail();
  EXPECT_FALSE(lost->rs);
  EXPECT_FALSE(service.hasNext);
  EXPECT_EQ(service.getTopicDetail(), nullptr);
}

TEST_F(HVTopicDetailServiceTest, FavouritesPersistForTheMember) {
  hvtest::logInDemoMember(site(), 2);
  hv::HVTopicDetailService service("2", "1", std::nullopt, "0");
  EXPECT_TRUE(service.addFavourWithType("tid")->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE").back();
  EXPECT_EQ(sentField(sent, "boardId"), "2");
  EXPECT_EQ(sentField(sent, "id"), "1");
  EXPECT_EQ(sentField(sent, "action"), "favorite");
  EXPECT_EQ(sentField(sent, "idType"), "tid");
  // The page is loaded again so that the flag comes from what the site stored, not from the result
  // of the call.
  EXPECT_TRUE(service.refreshGetTopicDetail()->isFavourites);
  EXPECT_TRUE(service.deleteFavourWithType("tid")->rs);
  EXPECT_EQ(sentField(site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE").back(), "action"), "delfavorite");
  EXPECT_FALSE(service.refreshGetTopicDetail()->isFavourites);

  // A board follow list: no board id, the board as topic id.
  hv::HVTopicDetailService boardFollow(std::nullopt, "4", std::nullopt, "0");
  // With type "fid" the id field names a board, and the site records a follow of board 4 for the
  // member.
  EXPECT_TRUE(boardFollow.addFavourWithType("fid")->rs);
  EXPECT_EQ(sentField(site().requestsTo("URL_SUFFIX_ADD_DELETE_FAVOURITE").back(), "boardId"), "<absent>");
  EXPECT_EQ(site().db().query("SELECT 1 FROM board_follows WHERE uid = 2 AND board_id = 4").size(), 1u);
}

// No member is logged in here. The refusal must come back as a model with an error text to show.
TEST_F(HVTopicDetailServiceTest, FavouriteNeedsALogin) {
  hv::HVTopicDetailService service("2", "1", std::nullopt, "0");
  const auto result = service.addFavourWithType("tid");
  EXPECT_FALSE(result->rs);
  EXPECT_TRUE(result->errorInfo);
}

TEST_F(HVTopicDetailServiceTest, LikesCountOnceAndShowOnThePage) {
  hvtest::logInDemoMember(site(), 4);
  EXPECT_TRUE(hv::HVTopicDetailSupportServiceHelp("5", std::nullopt, "thread").doSupport()->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_SUPPORT").back();
  EXPECT_EQ(sentField(sent, "tid"), "5");
  EXPECT_EQ(sentField(sent, "pid"), "<absent>");
  EXPECT_EQ(sentField(sent, "type"), "thread");
  // The second like reaches the site and is refused there, so it counts as a request in the total
  // at the end.
  const auto again = hv::HVTopicDetailSupportServiceHelp("5", std::nullopt, "thread").doSupport();
  EXPECT_FALSE(again->rs);
  EXPECT_EQ(again->errorInfo, "您已经赞过了");

  hv::HVTopicDetailService service(std::nullopt, "5", std::nullopt, "0");
  const auto page = service.refreshGetTopicDetail();
  EXPECT_TRUE(page->hasSupport);
  EXPECT_TRUE(page->isHasRecommendAdd);
  EXPECT_GE(page->recommendAdd, 1);

  site().inject("URL_SUFFIX_SUPPORT", {.body = std::nullopt, .dropConnection = true});
  EXPECT_FALSE(hv::HVTopicDetailSupportServiceHelp("5", "77", "post").doSupport()->rs);
  // Two likes were sent before the connection was dropped, and the lost one makes three. A retry
  // would make four.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SUPPORT").size(), 3u);  // a lost like is not sent twice
}

TEST_F(HVTopicDetailServiceTest, VotesCountOncePerMember) {
  hvtest::logInDemoMember(site(), 3);
  // Takes a seeded poll and its lowest and highest option ids, so the test does not depend on
  // fixed ids. The two are joined with a comma and sent as one vote.
  const auto poll = site().db().query(
      "SELECT t.id, MIN(p.id) AS first, MAX(p.id) AS last FROM topics t JOIN poll_items p ON p.topic_id = t.id "
      "WHERE t.type = 'vote' AND t.poll_type = 2 GROUP BY t.id LIMIT 1");
  ASSERT_EQ(poll.size(), 1u);
  const auto tid = std::to_string(poll.front().at("id").as_int64());
  const auto options =
      std::to_string(poll.front().at("first").as_int64()) + "," + std::to_string(poll.front().at("last").as_int64());
  EXPECT_TRUE(hv::HVTopicDetailVoteServiceHelp("2", tid, options).doVote()->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_USERVOTE").back();
  EXPECT_EQ(sentField(sent, "options"), options);
  EXPECT_EQ(sentField(sent, "tid"), tid);
  EXPECT_EQ(sentField(sent, "boardId"), "2");
  EXPECT_EQ(sentField(sent, "forumId"), "1");
  // Voting again with the same options is refused, and the counts below must not have moved
  // because of it.
  EXPECT_FALSE(hv::HVTopicDetailVoteServiceHelp("2", tid, options).doVote()->rs);

  hv::HVTopicDetailService service(std::nullopt, tid, std::nullopt, "0");
  const auto page = service.refreshGetTopicDetail();
  const auto kinds = rowKinds(page->cellListArr);
  // The poll row comes after a varying number of content rows, so its position is looked up by
  // kind.
  const auto at = std::find(kinds.begin(), kinds.end(), "poll") - kinds.begin();
  const auto pollRow = rowAs<hv::HVMainTopicVoteInfo>(page->cellListArr, static_cast<std::size_t>(at));
  ASSERT_TRUE(pollRow);
  // Voters are counted by member and not by option: a vote that names two options still gives 1.
  EXPECT_EQ(pollRow->voters, boost::json::value(1));
  EXPECT_EQ(pollRow->pollItemList.front().totalNum, boost::json::value(1));
}

}  // namespace
