/*
 * Votes in a demo poll through the topic page and checks what is refused unsent, what reaches the
 * site and what the page shows. The fixture finds a topic whose poll takes one choice, picks the
 * poll row out of the open page's rows and hands it to the vote helper with the chosen options.
 * Each check looks the row up again, so it reads what the page holds at that moment. A member must
 * be logged in before a vote can pass.
 */
#include <gtest/gtest.h>

#include "api/HVMainTopicVoteInfo.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "topic/TopicPageTest.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "widgets/HVPullTableView.h"

namespace hvtest {
namespace {

class HVTopicPagePollTest : public TopicPageTest {
 protected:
  // A demo poll that allows one choice.
  std::int64_t pollTopic() {
    // The two-choice refusal and its "1" message depend on poll_type = 1; ordering by id picks the
    // same topic each run.
    const auto rows =
        site().db().query("SELECT id FROM topics WHERE type = 'vote' AND poll_type = 1 ORDER BY id LIMIT 1", {});
    return rows.empty() ? 0 : rows.front().at("id").as_int64();
  }
  static std::shared_ptr<hv::HVMainTopicVoteInfo> poll(const hv::HVTopicContentViewController& page) {
    for (std::size_t i = 0; i < page.rows().size(); ++i) {
      if (auto found = rowAs<hv::HVMainTopicVoteInfo>(page.rows(), i)) return found;
    }
    return nullptr;
  }
  // A null result means the vote was refused; options must be JSON values as the poll items carry
  // them.
  std::shared_ptr<hv::HVTopicDetailFunctionHelper> vote(hv::HVTopicContentViewController& page,
                                                        const std::vector<boost::json::value>& options) {
    return hv::HVTopicDetailFunctionHelper::doVoteInfoWithBoardId(page.boardId(), page.topicId(), options, poll(page),
                                                                  page.tableView());
  }
  static std::int64_t votesOf(const hv::HVMainTopicVoteInfo& info, std::size_t item) {
    return hv::integerOf(&*info.pollItemList.at(item).totalNum);
  }
};

TEST_F(HVTopicPagePollTest, AVoteIsCheckedSentAndKeptByTheSite) {
  logInDemoMember(site(), 4);
  auto* page = openTopic(pollTopic());
  ASSERT_TRUE(page && poll(*page));
  ASSERT_GE(poll(*page)->pollItemList.size(), 2u);
  const auto first = poll(*page)->pollItemList[0].pollItemId.value();
  const auto second = poll(*page)->pollItemList[1].pollItemId.value();

  // Refused before anything is sent: no choice (strings are not choices), more than the poll allows.
  EXPECT_FALSE(vote(*page, {boost::json::value("1")}));
  EXPECT_FALSE(vote(*page, {first, second}));
  // Settling first gives a wrongly sent request time to arrive, so the empty list means something.
  settle();
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_USERVOTE").empty());
  ASSERT_EQ(alerts_->toasts().size(), 2u);
  EXPECT_EQ(alerts_->toasts()[0].first, hv::HVLocalizedString("HV_Topic_Details_no_vote"));
  EXPECT_EQ(alerts_->toasts()[1].first, hv::HVLocalizedFormat("HV_Topic_Details_vote_num", {"1"}));

  const auto before = votesOf(*poll(*page), 0);
  auto helper = vote(*page, {first});
  ASSERT_TRUE(helper);
  settle();
  EXPECT_EQ(lastSentField(site(), "URL_SUFFIX_USERVOTE", "options"), hv::textOf(&first));
  EXPECT_EQ(votesOf(*poll(*page), 0), before + 1) << "the page shows the vote at once";
  EXPECT_EQ(hv::integerOf(&*poll(*page)->pollStatus), 1);

  // The refresh loads the poll anew. With 3 votes before, 4 must show both at once and now: 3
  // would mean the site lost the vote, 5 that it counted twice.
  page->pullRefreshViewDidTriggerRefresh(*page->tableView());
  settle();
  ASSERT_TRUE(poll(*page));
  EXPECT_EQ(votesOf(*poll(*page), 0), before + 1) << "and the site keeps it";
  EXPECT_EQ(hv::integerOf(&*poll(*page)->pollStatus), 1);
}

TEST_F(HVTopicPagePollTest, AVoteWhileLoggedOutOpensLoginAndSendsNothing) {
  auto* page = openTopic(pollTopic());
  ASSERT_TRUE(page && poll(*page));
  // One valid choice, so only the missing login can refuse it.
  EXPECT_FALSE(vote(*page, {poll(*page)->pollItemList[0].pollItemId.value()}));
  settle();
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_USERVOTE").empty());
  EXPECT_NE(topPage(), page) << "the login page is pushed";
}

}  // namespace
}  // namespace hvtest
