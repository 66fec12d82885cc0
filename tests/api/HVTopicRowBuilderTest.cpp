// The topic page's rows, built from small replies without a network.
#include <gtest/gtest.h>

#include "api/HVTopicDetailService.h"
#include "core/HVClock.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "core/TSLDateHelper.h"
#include "support/TopicRows.h"

namespace {

using hvtest::rowAs;
using hvtest::rowKinds;
using Kinds = std::vector<std::string>;

// Fixture that feeds reply texts straight to parseDateWith and reads the rows back. The clock is
// pinned because the dates in reply rows are worded by their distance from now.
class HVTopicRowBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pinned time is in seconds, while posts_date in the replies is in milliseconds:
    // 1699999990000 lies ten seconds before this moment.
    hv::HVClock::setForTesting([] { return std::int64_t{1'700'000'000}; });
  }
  void TearDown() override {
    // The clock override and the user data are shared by the whole process, so both are put back
    // here or they would leak into the next test.
    hv::HVClock::setForTesting(nullptr);
    hv::HVUserData::sharedInstance().resetForTesting();
  }

  // Bad JSON is reported by EXPECT_TRUE but does not stop the test; the service then gets a null
  // pointer. The parsed value lives only until this returns, and the tests read the model after
  // that.
  std::shared_ptr<hv::HVTopicContentModel> parse(std::string_view replyText) {
    const auto reply = hv::parseJson(replyText);
    EXPECT_TRUE(reply) << replyText;
    return service.parseDateWith(reply ? &*reply : nullptr);
  }

  // Built anew for each test, so a changed page, style or authorId does not reach other tests.
  // Within one test it carries over from one parse to the next, so such fields are set before the
  // parse they are meant for.
  hv::HVTopicDetailService service{"3", "100", "flat", "0"};
};

// Mixes kinds on purpose of coverage: numbers appear both bare and as text (position 2 and "5",
// top 1 and essence "0"), the first content item is empty, and the rate body holds a string among
// its objects. The row indexes used in the test below depend on the order of the items here.
constexpr const char* kFullPage = R"({
  "rs": 1, "has_next": 1, "total_num": 25, "forumTopicUrl": "http://site/t/100", "forumName": "茶馆", "boardId": 3,
  "topic": {
    "title": "春天来了", "type": "normal", "user_id": 7, "user_nick_name": "小明", "replies": 12, "hits": 300,
    "top": 1, "essence": "0", "is_favor": 1, "icon": "http://site/a.png", "reply_posts_id": 900, "location": "北京",
    "content": [
      {"type": 0, "infor": ""}, {"type": 0, "infor": "第一段[微笑]"},
      {"type": 1, "infor": "http://site/s1.jpg", "originalInfo": "http://site/o1.jpg"},
      {"type": 4, "infor": "链接", "url": "http://example.test"},
      {"type": 1, "infor": "http://site/s2.jpg", "originalInfo": "http://site/o2.jpg"},
      {"type": 2, "infor": "http://site/v.mp4"}, {"type": 3, "infor": "http://site/c.mp3"}, {"type": 0, "infor": "第二段"}],
    "extraPanel": [
      {"type": "rate", "action": "http://site/rate", "title": "评分"},
      {"type": "share", "action": "", "title": "分享"},
      {"type": "support", "action": "", "title": "赞", "extParams": {"recommendAdd": "5", "isHasRecommendAdd": 1}}],
    "rateList": {"showAllUrl": "http://site/rates", "head": {"field1": "用户", "field2": "金币", "field3": "理由"},
                 "total": {"field1": "2人", "field2": "+3"},
                 "body": [{"field1": "甲", "field2": "+1", "field3": "好"}, "bad", {"field1": "乙", "field2": "+2"}]}
  },
  "list": [
    {"reply_id": 8, "reply_name": "阿花", "position": 2, "reply_posts_id": 901, "posts_date": "1699999990000",
     "reply_content": [{"type": 0, "infor": "同意"}, {"type": 1, "infor": "http://site/r.jpg", "originalInfo": "http://site/ro.jpg"}],
     "is_quote": 1, "quote_user_name": "Ann", "quote_content": "hello",
     "extraPanel": [{"type": "rate", "title": "评分"}, {"type": "support", "title": "赞"}]},
    {"reply_id": 9, "reply_name": "老王", "position": 3},
    {"reply_id": 10, "position": "5", "posts_date": 1600000000000, "reply_content": [], "is_quote": "1", "quote_user_name": "", "quote_content": "原文"}
  ]
})";

// Rows come in a fixed order: title, content, bottom and rate for the main post, then header,
// content, quote and bottom for a reply. The second reply, which has no reply_content, stops at
// its header at row 16. The third has an empty list and still gets its quote and bottom row.
TEST_F(HVTopicRowBuilderTest, PageOneBuildsMainPostThenReplies) {
  const auto model = parse(kFullPage);
  ASSERT_TRUE(model->rs);
  // The empty first text item still makes a row, which is why two text rows follow the title and
  // the first picture sits at index 3. The numbers passed to rowAs below count from this list.
  EXPECT_EQ(rowKinds(model->cellListArr),
            (Kinds{"title", "text",        "text",     "image",    "link",     "image",      "video",
                   "audio", "text",        "bottom",   "rate",     "replyTop", "text",       "image",
                   "quote", "replyBottom", "replyTop", "replyTop", "quote",    "replyBottom"}));
  EXPECT_EQ(model->page, 1);
  // 25 replies at ten to a page need three pages: two full ones and one of five.
  EXPECT_EQ(model->pageCount, 3);
  EXPECT_TRUE(service.hasNext);
  EXPECT_EQ(model->forumName, "茶馆");
  EXPECT_EQ(model->boardId, "3");
  EXPECT_TRUE(model->isFavourites);
  // The reply sends the number 12; the model holds it as text, as it does the user id 7.
  EXPECT_EQ(model->replies, "12");

  const auto title = rowAs<hv::HVMainTopicTitleModel>(model->cellListArr, 0);
  EXPECT_EQ(title->topicId, "100");
  EXPECT_EQ(title->userId, "7");
  EXPECT_TRUE(title->isTop);
  // The flag arrives as the text "0" and must read as false, although the string itself is not
  // empty.
  EXPECT_FALSE(title->essence);
  EXPECT_FALSE(title->showAll);

  // Both pictures of the main post share one list of the full-size addresses.
  const auto first = rowAs<hv::HVContentImageInfo>(model->cellListArr, 3);
  const auto second = rowAs<hv::HVContentImageInfo>(model->cellListArr, 5);
  EXPECT_EQ(first->Images, second->Images);
  EXPECT_EQ(*first->Images, (std::vector<std::string>{"http://site/o1.jpg", "http://site/o2.jpg"}));
  // A reply's picture gets a list of its own; the main post's two addresses do not appear in it.
  EXPECT_EQ(*rowAs<hv::HVContentImageInfo>(model->cellListArr, 13)->Images,
            std::vector<std::string>{"http://site/ro.jpg"});

  // Share item: the title, the first non-empty text and the first picture.
  EXPECT_EQ(model->shareMode.shareTitle, "春天来了");
  EXPECT_EQ(model->shareMode.shareContent, "第一段[微笑]");
  // The icon is the picture's infor address, s1.jpg, whereas the shared Images list above is made
  // of originalInfo, o1.jpg and o2.jpg.
  EXPECT_EQ(model->shareMode.shareIcon, "http://site/s1.jpg");
  EXPECT_EQ(model->shareMode.shareUrl, "http://site/t/100");
  // The page keeps what it was loaded with while the service starts its next load.
  service.shareMode->clear();
  EXPECT_EQ(model->shareMode.shareTitle, "春天来了");

  // The like item leads the panels; the page takes its counts.
  const auto bottom = rowAs<hv::HVMainTopicBottomModel>(model->cellListArr, 9);
  ASSERT_EQ(bottom->extraPanel.size(), 3u);
  // The reply lists rate, share, support. Only support moves to the front; rate and share keep
  // their order behind it.
  EXPECT_EQ(bottom->extraPanel[0].type, "support");
  EXPECT_EQ(bottom->extraPanel[1].type, "rate");
  EXPECT_EQ(bottom->extraPanel[2].type, "share");
  EXPECT_TRUE(bottom->hasSupport);
  EXPECT_EQ(bottom->shareMode.shareTitle, "春天来了");
  EXPECT_EQ(bottom->shareMode.shareUrl, "http://site/t/100");
  EXPECT_EQ(bottom->userId, "7");
  EXPECT_EQ(bottom->replyPostsId, "900");
  EXPECT_TRUE(model->hasSupport);
  // The count comes from extParams of the support item, where it is the text "5", and is turned
  // into a number.
  EXPECT_EQ(model->recommendAdd, 5);
  EXPECT_TRUE(model->isHasRecommendAdd);

  const auto rate = rowAs<hv::HVMainTopicRateModel>(model->cellListArr, 10);
  EXPECT_TRUE(rate->hasData);
  EXPECT_TRUE(rate->hasTotal);
  EXPECT_TRUE(rate->hasMyRate);
  EXPECT_EQ(rate->headtArray, (std::vector<std::string>{"用户", "金币", "理由"}));
  // The total makes the first row, ahead of the body rows. The string "bad" is skipped, and a row
  // with fewer fields is filled up to three columns, so 乙 ends with an empty reason.
  EXPECT_EQ(rate->listArray, (std::vector<std::vector<std::string>>{
                                 {"2人", "+3", ""}, {"甲", "+1", "好"}, {"乙", "+2", ""}}))
      << "an absent value shows nothing";
  // rateDic is the rate item of extraPanel, not part of rateList: the action address occurs only
  // there.
  EXPECT_EQ(hv::textOf(&rate->rateDic->at("action")), "http://site/rate");

  const auto reply = rowAs<hv::HVReplyTopModel>(model->cellListArr, 11);
  EXPECT_EQ(reply->position, "2楼");
  // The user id of a reply is taken from reply_id, 8 here; reply_posts_id, 901, is a different
  // value.
  EXPECT_EQ(reply->userId, "8");
  // Name and text are joined with a colon. When quote_user_name is empty, as in the third reply,
  // the text stands alone without a leading colon.
  EXPECT_EQ(rowAs<hv::HVQuoteModel>(model->cellListArr, 14)->quoteContent, "Ann:hello");
  const auto replyBottom = rowAs<hv::HVReplyBottomModel>(model->cellListArr, 15);
  // Ten seconds old by the pinned clock, so the row says "just now" instead of a date.
  EXPECT_EQ(replyBottom->postDate, "刚刚");
  // A reply older than 30 days shows its date as year-month-day.
  EXPECT_EQ(rowAs<hv::HVReplyBottomModel>(model->cellListArr, 19)->postDate, "2020-09-13");
  EXPECT_TRUE(replyBottom->hasSupport);
  EXPECT_EQ(replyBottom->extraPanel.front().type, "support");
  EXPECT_EQ(replyBottom->userId, "8");
  EXPECT_EQ(rowAs<hv::HVReplyTopModel>(model->cellListArr, 17)->position, "5楼");
  EXPECT_EQ(rowAs<hv::HVQuoteModel>(model->cellListArr, 18)->quoteContent, "原文");
}

TEST_F(HVTopicRowBuilderTest, PageCountRoundsUpAndFailureLeavesAnEmptyPage) {
  // Each field text brings its own trailing comma, so the empty string leaves valid JSON and tests
  // a missing total. Ten replies fill one page, and the eleventh opens a second. Zero, missing and
  // negative totals still count as one page.
  const std::vector<std::pair<std::string, std::int64_t>> cases{
      {R"("total_num": 0,)", 1},  {"", 1},
      {R"("total_num": 10,)", 1}, {R"("total_num": "11",)", 2},
      {R"("total_num": 20,)", 2}, {R"("total_num": 25,)", 3},
      {R"("total_num": -4,)", 1}};
  for (const auto& [field, pages] : cases) {
    EXPECT_EQ(parse(R"({"rs": 1, )" + field + R"( "list": []})")->pageCount, pages) << field;
  }
  // Set to true first, so that the check below proves a failed reply clears the flag and does not
  // merely find it false.
  service.hasNext = true;
  // The failed reply carries a total and a topic on purpose: zero pages and an empty row list show
  // that neither is used once rs is 0.
  const auto failed = parse(R"({"rs": 0, "total_num": 30, "topic": {"title": "x"}, "head": {"errInfo": "没有权限"}})");
  EXPECT_FALSE(failed->rs);
  EXPECT_EQ(failed->page, 0);
  EXPECT_EQ(failed->pageCount, 0);
  EXPECT_TRUE(failed->cellListArr.empty());
  EXPECT_FALSE(service.hasNext);
  EXPECT_EQ(failed->errorInfo, "没有权限");
}

// The type of the post decides what follows the title. A vote without poll_info ends there, and an
// activity whose activityInfo is not an object keeps its text but gets no bottom row. A rate row
// needs an action on the rate item or a head in rateList; an item without action and an empty body
// are not enough.
TEST_F(HVTopicRowBuilderTest, MainPostShapes) {
  // In the first case an item without a type counts as text and an image without an address still
  // makes a row. The walk ends at the string "bare", so the last text item is lost, yet the bottom
  // row follows.
  const std::vector<std::pair<std::string, Kinds>> cases{
      // A malformed content item ends the walk; the rest of the post is still built.
      {R"({"type": "normal", "content": [{"infor": "a"}, {"type": 1}, "bare", {"type": 0}]})",
       {"title", "text", "image", "bottom"}},
      {R"({"type": "vote", "poll_info": {"poll_item_list": [], "type": 2}})", {"title", "poll", "bottom"}},
      {R"({"type": "vote"})", {"title"}},
      {R"({"type": "activity", "activityInfo": "soon", "content": [{"infor": "a"}]})", {"title", "text"}},
      {R"({"type": "activity", "activityInfo": {"summary": "s", "applyListVerified": {"title": "t"}}})",
       {"title", "activity", "bottom"}},
      {R"({"extraPanel": [{"type": "rate", "action": "x"}]})", {"title", "bottom", "rate"}},
      {R"({"rateList": {"head": {}}})", {"title", "bottom", "rate"}},
      {R"({"rateList": {"body": []}, "extraPanel": [{"type": "rate"}]})", {"title", "bottom"}},
      {R"("not a topic")", {}},
  };
  for (const auto& [topic, kinds] : cases) {
    // Each topic is pasted in as raw JSON, so the last case is a JSON string in place of an object
    // and gives no rows.
    EXPECT_EQ(rowKinds(parse(R"({"rs": 1, "topic": )" + topic + "}")->cellListArr), kinds) << topic;
  }
}

TEST_F(HVTopicRowBuilderTest, PollKeepsItsOptionsAndChoiceLimit) {
  const auto model = parse(R"({"rs": 1, "topic": {"type": "vote", "poll_info": {
      "type": 2, "voters": 9, "is_visible": 1, "poll_status": 2, "deadline": "2026-12-31",
      "poll_item_list": [{"name": "是", "poll_item_id": 3, "total_num": 4, "percent": "44%"}, {"name": "否", "poll_item_id": 5}]}}})");
  const auto poll = rowAs<hv::HVMainTopicVoteInfo>(model->cellListArr, 1);
  // Stops the test before the pointer is used; the size check after it does the same for the
  // indexing.
  ASSERT_TRUE(poll);
  ASSERT_EQ(poll->pollItemList.size(), 2u);
  EXPECT_EQ(poll->pollItemList[0].name, "是");
  // The id keeps its JSON kind: it is compared with the number 5, and the text "5" would not be
  // equal.
  EXPECT_EQ(poll->pollItemList[1].pollItemId, boost::json::value(5));
  // Neither the voters, 9, nor the votes of an option, 4. The poll without options further down
  // leaves this value unset although its type is 2 as well.
  EXPECT_EQ(poll->totalNum, boost::json::value(2));
  EXPECT_EQ(poll->dateLine, "2026-12-31");

  const auto empty = parse(R"({"rs": 1, "topic": {"type": "vote", "poll_info": {"poll_item_list": [], "type": 2}}})");
  const auto emptyPoll = rowAs<hv::HVMainTopicVoteInfo>(empty->cellListArr, 1);
  EXPECT_TRUE(emptyPoll->pollItemList.empty());
  EXPECT_FALSE(emptyPoll->totalNum);
}

TEST_F(HVTopicRowBuilderTest, LaterPagesAndAuthorFilter) {
  // The page is set on the service, since the reply does not name one; the model reports the same
  // number back.
  service.page = 2;
  service.authorId = "7";
  const auto model =
      parse(R"({"rs": 1, "topic": {"title": "t"}, "list": [{"reply_id": 7, "reply_content": [{"infor": "x"}]}]})");
  // The topic object is present but gives no title row after page one, and it leaves the share
  // item empty too.
  EXPECT_EQ(rowKinds(model->cellListArr), (Kinds{"replyTop", "text", "replyBottom"}));
  // With authorId set the header offers the way back to all replies; the unfiltered page in the
  // first test has showAll false.
  EXPECT_TRUE(rowAs<hv::HVReplyTopModel>(model->cellListArr, 0)->showAll);
  EXPECT_EQ(model->page, 2);
  EXPECT_TRUE(service.shareMode->shareTitle.empty());
}

TEST_F(HVTopicRowBuilderTest, LayoutFollowsStyleAndScreenWidth) {
  // Must be set before parsing, because the rows come back with their widths already worked out.
  service.screenWidth = 375;
  const auto plain = parse(
      R"({"rs": 1, "topic": {"content": [{"infor": "a"}, {"type": 1}]}, "list": [{"reply_content": [{"infor": "b"}]}]})");
  const auto text = rowAs<hv::HVContentTextInfo>(plain->cellListArr, 1);
  EXPECT_DOUBLE_EQ(text->frameOrigin.x, 15);
  EXPECT_DOUBLE_EQ(text->frameOrigin.y, 7.5);
  // 375 less a margin of 15 on both sides.
  EXPECT_DOUBLE_EQ(text->maxW, 345);
  EXPECT_DOUBLE_EQ(text->font.pointSize, 18);
  EXPECT_EQ(text->color, hv::kHVTopicTextColor);
  // Row 5 is the reply's text: title, text, image and bottom of the main post come first, then the
  // reply header. It starts at 42 and is 314 wide, which ends at 356 and leaves 19 on the right.
  const auto replyText = rowAs<hv::HVContentTextInfo>(plain->cellListArr, 5);
  EXPECT_DOUBLE_EQ(replyText->frameOrigin.x, 42);
  EXPECT_DOUBLE_EQ(replyText->maxW, 314);

  service.style = "card";
  const auto card = parse(R"({"rs": 1, "topic": {"content": [{"infor": "a"}, {"type": 1}]}})");
  // In card style the text moves up from 7.5 to 0, while the picture starts at 5, so the offset
  // depends on both the style and the kind of row.
  EXPECT_DOUBLE_EQ(rowAs<hv::HVContentTextInfo>(card->cellListArr, 1)->frameOrigin.y, 0);
  EXPECT_DOUBLE_EQ(rowAs<hv::HVContentImageInfo>(card->cellListArr, 2)->frameOrigin.y, 5);
}

// Puts a wrong JSON kind at a different depth in each reply, from the whole reply down to single
// panel items. A damaged part is dropped, and what can still be read is built.
TEST_F(HVTopicRowBuilderTest, WrongKindsAtAnyDepthGivePartialPages) {
  const std::vector<std::string> replies{
      R"({"rs": 1, "topic": [], "list": {}})",
      R"({"rs": 1, "topic": {"content": {"a": 1}, "extraPanel": "x", "rateList": {"head": 3, "total": [], "body": {}}}})",
      R"({"rs": 1, "topic": {"extraPanel": [{"type": "support", "extParams": "x"}, 4]}})",
      R"({"rs": 1, "topic": {"type": "vote", "poll_info": {"poll_item_list": [1, "a", null]}}})",
      R"({"rs": 1, "list": [1, null, {"reply_content": "x", "extraPanel": [2, {"type": 7}], "is_quote": 1}]})",
      R"({"rs": "yes", "total_num": {"a": 1}, "forumTopicUrl": [], "topic": {"title": {"x": 1}, "type": 5}})",
      R"([1, 2, 3])",
  };
  // Asks only for a model; an exception from a wrong kind would also fail the test here.
  for (const auto& reply : replies) {
    const auto model = parse(reply);
    EXPECT_TRUE(model) << reply;
  }
  // Index 4 is the reply whose list begins with 1 and null. Both are skipped, and the string in
  // reply_content gives no content rows, but header, quote and bottom remain. Keep the index in
  // step when adding replies.
  const auto partial = parse(replies[4]);
  EXPECT_EQ(rowKinds(partial->cellListArr), (Kinds{"replyTop", "quote", "replyBottom"}));
}

TEST_F(HVTopicRowBuilderTest, TemporaryRowsShowAReplyJustSent) {
  hv::HVClock::setForTesting(nullptr);  // the rows are stamped with the real time
  // currentUid names the key under which the member's own entry lies; the header row below takes
  // its name, id and picture from that entry.
  hv::HVUserData::sharedInstance().resetForTesting(boost::json::parse(R"({"currentUid": "7",
      "7": {"uid": "7", "userName": "小明", "avator": "http://site/me.png"}})")
                                                       .as_object());
  // When a voice path is given, the text is left out: only the audio row stands between header and
  // bottom.
  const auto voice = hv::HVTopicDetailService::addTempDataWithContent("说了", {}, std::string("/tmp/a.mp3"), 320);
  EXPECT_EQ(rowKinds(voice), (Kinds{"replyTop", "audio", "replyBottom"}));
  EXPECT_EQ(rowAs<hv::HVContentAudioInfo>(voice, 1)->infor, "/tmp/a.mp3");

  const auto text = hv::HVTopicDetailService::addTempDataWithContent("好", {1, 2, 3}, std::nullopt, 320);
  EXPECT_EQ(rowKinds(text), (Kinds{"replyTop", "text", "image", "image", "image", "replyBottom"}));
  const auto header = rowAs<hv::HVReplyTopModel>(text, 0);
  EXPECT_EQ(header->userNickName, "小明");
  EXPECT_EQ(header->userId, "7");
  EXPECT_EQ(header->userIconUrl, "http://site/me.png");
  EXPECT_EQ(header->position, "");
  // Pictures are held as std::any and keep their order, so row 3 is the second of the three.
  // any_cast throws if another type is stored.
  EXPECT_EQ(std::any_cast<int>(rowAs<hv::HVContentImageInfo>(text, 3)->contentImage), 2);
  const auto bottom = rowAs<hv::HVReplyBottomModel>(text, 5);
  EXPECT_FALSE(bottom->topicId);
  EXPECT_FALSE(bottom->hasSupport);
  // The wording compares the row's stamp with HVClock, so both must run on the real time.
  EXPECT_EQ(bottom->postDate, "刚刚");
  // A row just sent starts at 51, not at the 42 of a loaded reply.
  EXPECT_DOUBLE_EQ(rowAs<hv::HVContentTextInfo>(text, 1)->frameOrigin.x, 51);
}

}  // namespace
