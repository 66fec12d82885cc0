// A member's roads through the client in a real window.
#include "journeys/JourneyScreens.h"
#include "journeys/JourneyTest.h"

#include "SiteAccounts.h"
#include "SiteTopicPage.h"
#include "SiteTopics.h"

namespace journey {
namespace {

namespace S = screens;

class MemberJourneys : public JourneyTest {};

TEST_F(MemberJourneys, LogIn) {
  logIn();
  const auto sessions = site().db().query("SELECT uid FROM sessions WHERE uid = ?", {member()});
  EXPECT_FALSE(sessions.empty()) << "the site opened no session for the member";
}

// The site stops while the client runs and starts again on its folder: it keeps its data, its chat broker
// answers, and the client's next request is served.
TEST_F(MemberJourneys, TheSiteStopsAndStartsAgain) {
  forumsite::NewTopic topic;
  topic.boardId = 2;
  topic.uid = 2;
  topic.userName = "小明";
  topic.title = "停站之前的帖子";
  forumsite::SiteTopics::insertTopic(site().db(), topic, forumsite::SiteTopics::nowMs());
  stopSite();
  ASSERT_NO_THROW(startSite()) << "the site did not start again on its folder";
  EXPECT_NE(forumsite::SiteTopicPage::topicIdOf(site(), "停站之前的帖子"), 0);
  tap(S::tab(S::kBoardsTab).x(), S::tab(S::kBoardsTab).y());
  EXPECT_TRUE(asked("URL_SUFFIX_BOARDLIST")) << "the client's request after the start was not served";
}

}  // namespace
}  // namespace journey
