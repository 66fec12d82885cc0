// Commenting on an article as a member.
#include "api/HVInfoReplyCommentService.h"
#include "api/HVInfoReplyListService.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "support/DemoMembers.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

// Sends comments on an article and reads them back from its comment list, to show that text
// survives the trip and that refusals work. Login comes between the first attempt and the rest,
// since the site takes no anonymous comment.
class HVPortalCommentTest : public hvtest::SiteTest {
 protected:
  // Builds a single text part, percent-encoding the text before it goes into the JSON.
  static boost::json::array typed(const std::string& text) {
    return {boost::json::object{{"type", "0"}, {"infor", hv::stringByURLEncodingStringParameter(text)}}};
  }
};

TEST_F(HVPortalCommentTest, CommentAndQuoteArriveIntact) {
  hv::HVInfoReplyCommentService send;
  EXPECT_FALSE(send.sendInfoReplyCommentWithID("1", "aid", "reply", typed("匿名"), "")->rs);
  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  // Quotes could break the JSON, and +, & and % the form encoding.
  const std::string text = "说得好 \"+1\" & 100% 😀";
  ASSERT_TRUE(send.sendInfoReplyCommentWithID("1", "aid", "reply", typed(text), "")->rs);
  hv::HVInfoReplyListService comments("1", "aid");
  auto page = comments.getInfoReplyListModelWithPage(1);
  // Newest first: the new comment precedes two older ones.
  ASSERT_EQ(page->replyListArr.size(), 3u);
  const auto& newest = page->replyListArr[0];
  EXPECT_EQ(newest.username, hvtest::kXiaoMing);
  EXPECT_EQ(hv::textOf(hv::hv_getObjectForKey(hv::hv_objectAtIndex(&*newest.content, 0), "infor")), text);

  // Passing a comment's ID makes the new one a quote of it.
  ASSERT_TRUE(send.sendInfoReplyCommentWithID("1", "aid", "reply", typed("同意"), newest.ID)->rs);
  page = comments.getInfoReplyListModelWithPage(1);
  EXPECT_TRUE(page->replyListArr[0].isQuote);
  EXPECT_FALSE(send.sendInfoReplyCommentWithID("2", "aid", "reply", typed("不让评论"), "")->rs);
  // A comment without parts is refused.
  EXPECT_FALSE(send.sendInfoReplyCommentWithID("1", "aid", "reply", {}, "")->rs);
}

}  // namespace
