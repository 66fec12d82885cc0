#include <gtest/gtest.h>

#include <fstream>

#include "SiteTopicPage.h"
#include "SiteVoice.h"
#include "api/HVReplyBottomModel.h"
#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "composer/HVPublishDraft.h"
#include "topic/HV_FastPublishView.h"
#include "topic/TopicPageTest.h"

namespace hvtest {
namespace {

using forumsite::SiteTopicPage;

class HVTopicQuickReplyTest : public TopicPageTest {
 protected:
  void SetUp() override {
    TopicPageTest::SetUp();
    logInDemoMember(site(), 4);
    topicId_ = SiteTopicPage::topicIdOf(site(), SiteTopicPage::kVoiceTopic);
  }
  // The time line of the last reply's footer: how its send is going.
  static std::string lastFooter(const hv::HVTopicContentViewController& page) {
    for (auto i = page.rows().size(); i-- > 0;) {
      if (auto footer = rowAs<hv::HVReplyBottomModel>(page.rows(), i)) return footer->postDate;
    }
    return "";
  }
  std::int64_t storedReplies(const std::string& like) {
    return site()
        .db()
        .query("SELECT COUNT(*) AS n FROM posts WHERE topic_id = ? AND content LIKE ?", {topicId_, "%" + like + "%"})
        .front()
        .at("n")
        .as_int64();
  }
  // Taps the comment half of the bottom bar, which opens the quick-reply input, and types.
  void type(hv::HVTopicContentViewController& page, const std::string& text) {
    const auto* bar = page.bottomBar();
    ui::testing::tapAt(page.view()->rootView(), {bar->w() * 3 / 4, bar->y() + bar->h() / 2});
    if (!text.empty()) ui::testing::typeText(page.fastPublishView()->input(), text);
  }
  // The current member's reply draft of the topic.
  std::optional<hv::HVPublishDraftModel> draft() const {
    return hv::HVPublishDraft::getDraftInforWithTopicId(std::to_string(topicId_));
  }
  void leave() {
    nav_->popViewControllerAnimated(false);
    ui::testing::pumpEvents();
    settle();
  }
  std::int64_t topicId_ = 0;
};

TEST_F(HVTopicQuickReplyTest, AReplyShowsPendingAtOnceAndTheSiteStoresIt) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto shown = page->rows().size();
  type(*page, "快速回复一下");
  // The site answers late, so the pending look is seen whatever the machine's speed.
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.delay = std::chrono::milliseconds(300), .times = 1});
  ui::testing::tap(page->fastPublishView()->sendButton());
  ASSERT_GT(page->rows().size(), shown) << "the reply's rows come at once";
  EXPECT_EQ(rowKinds({page->rows().begin() + static_cast<long>(shown), page->rows().end()}),
            (std::vector<std::string>{"replyTop", "text", "replyBottom"}));
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_pending"));
  EXPECT_EQ(page->fastPublishView()->text(), "") << "the bar empties on send";
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));
  EXPECT_EQ(storedReplies("快速回复一下"), 1);
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sentField(sent.front(), "act"), "reply");
  EXPECT_EQ(sent.front().fields.count("json"), 1u);
  EXPECT_EQ(sent.front().body.find("longitude"), std::string::npos) << "no position without a place";
  EXPECT_FALSE(draft());
}

TEST_F(HVTopicQuickReplyTest, AFailedReplyIsMarkedAndItsTextComesBack) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})", .times = 1});
  type(*page, "这条会失败");
  ui::testing::tap(page->fastPublishView()->sendButton());
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed"));
  EXPECT_EQ(page->fastPublishView()->text(), "这条会失败") << "the text is restored";
  EXPECT_EQ(storedReplies("这条会失败"), 0);

  // Sent again, it goes through and its draft goes with it.
  type(*page, "");
  ui::testing::tap(page->fastPublishView()->sendButton());
  settle();
  EXPECT_EQ(storedReplies("这条会失败"), 1);
  EXPECT_FALSE(draft());
}

TEST_F(HVTopicQuickReplyTest, AFailedReplyComesBackInFrontOfWhatIsTypedMeanwhile) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errCode":"1","errInfo":"发送失败","alert":1}})",
                                             // the failure must come back after the second typing, also on a busy machine
                                             .delay = std::chrono::seconds(3),
                                             .times = 1});
  type(*page, "这条会失败");
  ui::testing::tap(page->fastPublishView()->sendButton());
  type(*page, "接着写");
  ASSERT_TRUE(page->fastPublishView()->input()->isFirstResponder());
  settle();
  EXPECT_EQ(page->fastPublishView()->text(), "这条会失败 接着写") << "neither text is lost";
  EXPECT_FALSE(draft()) << "the text is in the box, which keeps it";
}

TEST_F(HVTopicQuickReplyTest, EachMemberFindsOnlyTheirOwnDraft) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  type(*page, "四号的话");
  leave();

  logInDemoMember(site(), 2);
  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "") << "member 2 does not see member 4's text";
  type(*page, "二号的话");
  leave();

  logInDemoMember(site(), 4);
  page = openTopic(topicId_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->fastPublishView()->text(), "四号的话");
}

TEST_F(HVTopicQuickReplyTest, UnsentInputWaitsForTheNextVisit) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  type(*page, "还没写完");
  nav_->popViewControllerAnimated(false);
  ui::testing::pumpEvents();
  settle();
  auto* again = openTopic(topicId_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->fastPublishView()->text(), "还没写完");
}

TEST_F(HVTopicQuickReplyTest, PhotosAndAClipGoUpFirstAndAFailedClipIsMarked) {
  auto* page = openTopic(topicId_);
  ASSERT_TRUE(page);
  const auto photo = ui::Image::named("fr_forum_wire.png");
  page->HV_FastPublishViewDoSendWithText("带图回复", {photo}, std::nullopt);
  settle();
  EXPECT_EQ(storedReplies("带图回复"), 1);
  EXPECT_FALSE(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENT").empty() &&
               site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").empty())
      << "the photo is uploaded";

  const auto clip = (tempRoot() / "clip.mp3").string();
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(9);
  page->HV_FastPublishViewRecordingEndWithFileUrl(clip);
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_pending"));
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_sent"));

  page->HV_FastPublishViewRecordingEndWithFileUrl((tempRoot() / "missing.mp3").string());
  settle();
  EXPECT_EQ(lastFooter(*page), hv::HVLocalizedString("HV_Topic_reply_failed")) << "a voice reply fails visibly too";
}

}  // namespace
}  // namespace hvtest
