// Topics, replies and polls sent to the local forum site: what travels, and what the site keeps.
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "api/HVTopicSendService.h"
#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "core/HVJson.h"
#include "SiteReplies.h"
#include "support/SiteMember.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"
#include "support/TopicRows.h"

#include <gtest/gtest.h>

namespace {

using hvtest::sentField;
using forumsite::SiteReplies;

// The object inside the "json" form field, undoing the client's own escaping.
boost::json::object sentPost(const forumsite::RecordedRequest& request) {
  // Removes only the outer layer of escaping. Content and title inside the object are still
  // escaped once, so the tests decode them again or compare them with an escaped text.
  const auto wrapper = hv::parseJson(SiteReplies::percentDecoded(sentField(request, "json")));
  return wrapper->at("body").at("json").as_object();
}

// Post content is itself JSON text, a list of typed items; this makes a list with one text item,
// which the page later gives back as a text row.
std::string itemsText(const std::string& text) {
  return hv::prettyJson(boost::json::array{{{"type", "0"}, {"infor", text}}});
}

class HVTopicSendServiceTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    // The base class comes first, because the login needs the site to be running. Member 2 is the
    // 小明 whose name the tests look for afterwards.
    SiteTest::SetUp();
    hvtest::logInDemoMember(site(), 2);
  }
  // Call it only after a send, since back() on an empty list is undefined.
  forumsite::RecordedRequest lastSend() { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").back(); }
};

TEST_F(HVTopicSendServiceTest, AReplyTravelsAsOneEscapedJsonFieldAndJoinsThePage) {
  hv::HVTopicPost reply;
  reply.BoardId = "2";
  reply.Content = itemsText("同意 & 支持 😀[微笑]");
  reply.Act = "reply";
  reply.Tid = "1";
  const auto result = hv::HVTopicSendService::SendPostWithTopID(reply);
  ASSERT_TRUE(result->rs) << result->errorInfo.value_or("");

  const auto sent = lastSend();
  EXPECT_EQ(sentField(sent, "act"), "reply");
  EXPECT_EQ(sentField(sent, "platType"), "5");
  // The pretty-printed content has braces, quotes, spaces and line breaks; none of them may appear
  // bare in the field.
  EXPECT_EQ(sentField(sent, "json").find_first_of("{\" \n"), std::string::npos);
  const auto post = sentPost(sent);
  EXPECT_EQ(post.at("tid"), "1");
  EXPECT_EQ(post.at("isQuote"), "0");
  EXPECT_EQ(post.at("aid"), "");
  EXPECT_EQ(post.at("isShowPostion"), "0");
  // Fields left unset are not sent at all, unlike aid, which goes out empty. act is set but
  // missing here because it travels as a form field beside the JSON.
  for (const char* absent : {"title", "act", "longitude", "latitude", "location", "replyId", "isHidden", "isAnonymous"}) {
    EXPECT_FALSE(post.contains(absent)) << absent;
  }
  // The content is escaped inside the object, the "&" once more in the field.
  EXPECT_NE(post.at("content").as_string().find("%26"), boost::json::string::npos);
  // The "&" becomes %26 in the content, and escaping the whole object turns its percent sign into
  // %25, hence %2526.
  EXPECT_NE(sentField(sent, "json").find("%2526"), std::string::npos);
  EXPECT_EQ(SiteReplies::percentDecoded(post.at("content").as_string()), *reply.Content);

  hv::HVTopicDetailService page("2", "1", std::nullopt, "1");
  const auto model = page.refreshGetTopicDetail();
  // Newest first: the first reply on the page is the one just sent.
  const auto kinds = hvtest::rowKinds(model->cellListArr);
  // The main post's rows come first and vary in number, so the header is searched for; the reply's
  // content starts one row after it.
  const auto header = static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), "replyTop") - kinds.begin());
  EXPECT_EQ(hvtest::rowAs<hv::HVReplyTopModel>(model->cellListArr, header)->userNickName, "小明");
  const auto text = hvtest::rowAs<hv::HVContentTextInfo>(model->cellListArr, header + 1);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->infor, "同意 & 支持 😀[微笑]");
}

TEST_F(HVTopicSendServiceTest, AHundredKilobyteReplyReadsBackIntact) {
  // Each piece contains the length reached so far, which makes the pieces differ: a lost or
  // swapped part would show. The "&", percent sign, quotes, line break and four-byte emoji all
  // need escaping on the way.
  std::string text;
  while (text.size() < 100 * 1024) text += "长文第" + std::to_string(text.size()) + "段 & 100% \"引号\" 😀[微笑]\n";
  hv::HVTopicPost reply;
  reply.BoardId = "2";
  reply.Content = itemsText(text);
  reply.Act = "reply";
  reply.Tid = "1";
  const auto result = hv::HVTopicSendService::SendPostWithTopID(reply);
  ASSERT_TRUE(result->rs) << result->errorInfo.value_or("");

  const auto model = hv::HVTopicDetailService("2", "1", std::nullopt, "1").refreshGetTopicDetail();
  const auto kinds = hvtest::rowKinds(model->cellListArr);
  const auto header = static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), "replyTop") - kinds.begin());
  const auto sent = hvtest::rowAs<hv::HVContentTextInfo>(model->cellListArr, header + 1);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->infor.size(), text.size());
  // Compared as a plain truth value, so a mismatch does not print two texts of 100 KB; the size
  // check before it gives the useful number.
  EXPECT_TRUE(sent->infor == text);
}

TEST_F(HVTopicSendServiceTest, ANewTopicWithFlagsAndAPlaceAppearsFirstInItsBoard) {
  hv::HVTopicPost topic;
  topic.BoardId = "4";
  topic.Title = "西湖 & 断桥";
  topic.Content = itemsText("风景很好");
  topic.Longitude = "120.15";
  topic.Latitude = "30.25";
  topic.Location = "杭州市西湖区";
  topic.Aid = "7,8";
  topic.TopicIsHidden = true;
  topic.TopicIsOnlyAuthor = true;
  topic.Act = "new";
  topic.IsQuote = true;
  topic.ReplyId = "3";
  ASSERT_TRUE(hv::HVTopicSendService::SendPostWithTopID(topic)->rs);

  const auto post = sentPost(lastSend());
  EXPECT_EQ(post.at("title").as_string(), hv::stringByURLEncodingStringParameter("西湖 & 断桥"));
  EXPECT_EQ(post.at("fid"), "4");
  EXPECT_EQ(post.at("longitude"), "120.15");
  // Became "1" because a place is set; the reply without one sent "0".
  EXPECT_EQ(post.at("isShowPostion"), "1");
  EXPECT_EQ(post.at("aid"), "7,8");
  EXPECT_EQ(post.at("isHidden"), "1");
  EXPECT_EQ(post.at("isOnlyAuthor"), "1");
  // A flag that was not set is left out, while the two set above travel as "1".
  EXPECT_FALSE(post.contains("isAnonymous"));
  EXPECT_EQ(post.at("isQuote"), "1");
  EXPECT_EQ(post.at("replyId"), "3");

  hv::HVTopicListService list("4", 20, "new");
  const auto model = list.getTopicListModelWithPage(1, false);
  // The list holds variants; std::get throws, and so fails the test, if the first entry is not a
  // plain topic.
  const auto newest = std::get<std::shared_ptr<hv::HVTopicModel>>(model->topicList.front());
  EXPECT_EQ(newest->title, "西湖 & 断桥");
  EXPECT_EQ(newest->userNickName, "小明");
}

// Unlike a topic, a poll has no wrapping JSON object: each value is a form field of its own, and
// only the title and option list are checked for escaping.
TEST_F(HVTopicSendServiceTest, APollTravelsAsFlatFields) {
  hv::HVPollPost poll;
  poll.BoardId = "5";
  poll.Title = "用哪个编辑器?";
  poll.Content = itemsText("说说理由");
  poll.Type = 2;
  poll.IsVissible = 1;
  poll.Expiration = 7;
  poll.PollItems = hv::prettyJson(boost::json::array{{{"itemName", "甲"}}, {{"itemName", "乙 & 丙"}}});
  poll.R = 1;
  ASSERT_TRUE(hv::HVTopicSendService::holvanPulishPollWithBoardId(poll)->rs);

  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISHPOLL").back();
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"platType", "5"}, {"boardId", "5"}, {"type", "2"}, {"isVisible", "1"}, {"overt", "1"}, {"expiration", "7"},
           {"r", "1"}, {"aid", ""}, {"isHidden", "<absent>"}, {"classificationTopId", "<absent>"}, {"longitude", "<absent>"}}) {
    // "<absent>" is what sentField gives for a field that was not sent, which keeps it apart from
    // aid, sent but empty.
    EXPECT_EQ(sentField(sent, name), value) << name;
  }
  EXPECT_EQ(sentField(sent, "title"), hv::stringByURLEncodingStringParameter("用哪个编辑器?"));
  EXPECT_EQ(SiteReplies::percentDecoded(sentField(sent, "pollItem")), *poll.PollItems);
  // Reads the options from the site's own database in the order they were stored, so the second
  // row must be the option with the "&", free of escaping.
  const auto items = site().db().query(
      "SELECT p.name FROM poll_items p JOIN topics t ON t.id = p.topic_id WHERE t.title = ? ORDER BY p.id", {"用哪个编辑器?"});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].at("name"), "乙 & 丙");
}

TEST_F(HVTopicSendServiceTest, FailuresCarryTheServerTextAndAreNotRepeated) {
  hv::HVTopicPost empty;
  empty.BoardId = "2";
  empty.Act = "new";
  empty.Title = "无内容";
  // The post has no content, yet it is sent; the refusal text comes from the site.
  const auto refused = hv::HVTopicSendService::SendPostWithTopID(empty);
  EXPECT_FALSE(refused->rs);
  EXPECT_EQ(refused->errorInfo, "内容不能为空");

  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = std::nullopt, .dropConnection = true});
  empty.Content = itemsText("x");
  const auto lost = hv::HVTopicSendService::SendPostWithTopID(empty);
  EXPECT_FALSE(lost->rs);
  // With the connection dropped there is no server text, so the client's own general message takes
  // its place.
  EXPECT_EQ(lost->errorInfo, hv::HVLocalizedString("request_error_normal"));
  // One request for the refused post and one for the dropped connection. A silent retry would make
  // it three and could post a topic twice.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size(), 2u);
}

}  // namespace
