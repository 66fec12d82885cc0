/*
 * Opens the seeded picture topic by tapping its row in the board, then compares the loaded page
 * with a fixed list of row kinds and looks at the bars built around those rows.
 */
#include <gtest/gtest.h>

#include "SiteTopicPage.h"
#include "api/HVTopicRow.h"
#include "framework/HVTopNavigationView.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "topic/TopicPageTest.h"
#include "widgets/HVPullTableView.h"

namespace hvtest {
namespace {

using forumsite::SiteTopicPage;

class HVTopicContentViewControllerTest : public TopicPageTest {};

TEST_F(HVTopicContentViewControllerTest, APictureTopicOpenedFromItsBoardShowsEveryBlock) {
  logInDemoMember(site(), 4);
  auto* page = openFromBoard(SiteTopicPage::kPictureTopic);
  ASSERT_TRUE(page) << "a tap on the topic row pushes the topic page";
  EXPECT_EQ(lastSentField(site(), "URL_SUFFIX_TOPIC_AND_REPLY", "topicId"),
            std::to_string(SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic)));
  // The comparison is exact and in order, so a change to the seeded topic must be mirrored here.
  // Of the 24 entries the first 12, title to rate, belong to the topic, and the rest are three
  // replies of four rows, each held between replyTop and replyBottom.
  const std::vector<std::string> expected = {
      "title",    "text", "image",  "image",       "video",    "text",  "link",  "link",
      "link",     "text", "bottom", "rate",        "replyTop", "text",  "audio", "replyBottom",
      "replyTop", "text", "quote",  "replyBottom", "replyTop", "audio", "text",  "replyBottom"};
  EXPECT_EQ(rowKinds(page->rows()), expected);
  EXPECT_EQ(page->style, "flat") << "the page lays itself out flat whatever the list's style";
  // One table row per model, 24 in all.
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), static_cast<int>(expected.size()));
  EXPECT_EQ(page->topBar()->topTitle().empty(), false) << "the forum name titles the bar";
  ASSERT_TRUE(page->bottomBar()) << "the first good load builds the bottom bar";
  EXPECT_TRUE(page->fastPublishView()->superview()) << "and adds the quick-reply bar";
}

}  // namespace
}  // namespace hvtest
