// Portal lists, the picture wall, articles and their comment lists against the local site.
#include "api/HVInfoContentService.h"
#include "api/HVInfoReplyListService.h"
#include "api/HVPortalsListService.h"
#include "api/HVTopicPhotoListService.h"
#include "core/HVCache.h"
#include "core/HVJson.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

// Covers the portal's lists, picture wall, articles and comments, partly by requests to the local
// site and partly by feeding replies to the parse methods. The services keep state between calls,
// namely a page counter, the rows seen lately and whether there is more, so the order of calls
// within a test is part of what is checked. First pages also go to a shared cache, which a later
// service can read without a request.
class HVPortalServicesTest : public hvtest::SiteTest {
 protected:
  static boost::json::value reply(std::string_view text) { return *hv::parseJson(text); }
  // Joins kind and id because the two kinds number their items separately. Entries that are no
  // rows, such as the group of pictures, are skipped.
  static std::vector<std::string> sourceIds(const hv::HVPortalsListModel& model) {
    std::vector<std::string> ids;
    for (const auto& entry : model.contentArr) {
      if (const auto* row = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&entry)) {
        ids.push_back((*row)->sourceType + ":" + (*row)->sourceId.value_or("?"));
      }
    }
    return ids;
  }
  // A page of `count` rows of one kind, ids from `first`.
  static boost::json::value rows(int first, int count, std::string_view kind = "topic") {
    boost::json::array list;
    // Ids run upward from the first: rows(21, 20) gives 21 to 40.
    for (int id = first; id < first + count; ++id) list.push_back({{"source_id", id}, {"source_type", kind}});
    return boost::json::object{{"rs", 1}, {"list", std::move(list)}};
  }
};

TEST_F(HVPortalServicesTest, FirstPageHasPicturesThenRowsAndIsCached) {
  hv::HVPortalsListService portal("3", "116.400000", std::nullopt, std::nullopt, true);
  const auto model = portal.getPortalsListModelWithPage(1, false);
  ASSERT_TRUE(model->rs);
  // The pictures share one entry at the front, so three pictures and three rows make four entries.
  ASSERT_EQ(model->contentArr.size(), 4u);
  const auto& pictures = std::get<std::vector<hv::HVPicListMode>>(model->contentArr[0]);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[2].picToUrl, site().baseUrl() + "/activity");
  EXPECT_EQ(sourceIds(*model), (std::vector<std::string>{"news:1", "topic:2", "news:2"}));
  const auto& first = std::get<std::shared_ptr<hv::HVTopicModel>>(model->contentArr[1]);
  EXPECT_EQ(first->forumTopicUrl, site().baseUrl() + "/portal/article/1");
  EXPECT_EQ(first->hits, "1024");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_HOLVAN_PORTALS_LIST", "isImageList"), "1");
  // The longitude was given without a latitude, and the missing one is left out of the request.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_HOLVAN_PORTALS_LIST", "latitude"), "<absent>");
  EXPECT_EQ(portal.page, 2u);

  hv::HVPortalsListService again("3");
  const auto cached = again.getPortalsListModelWithPage(1, true);
  EXPECT_EQ(sourceIds(*cached), sourceIds(*model));
  EXPECT_EQ(again.page, 2u);
  // The second service was answered from the cache: still one request in total, yet its counter
  // moved to 2 as after a real load.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_HOLVAN_PORTALS_LIST").size(), 1u);
  // Nothing is cached for this id, so asking for the cache falls back to the site, which refuses
  // it.
  EXPECT_FALSE(hv::HVPortalsListService("404").getPortalsListModelWithPage(1, true)->rs);
}

// Rows count as the same only when both kind and id match. Page 1 held topics 1 to 3, so topic 2
// is dropped from the second page, while news 2 and topic 4 stay.
TEST_F(HVPortalServicesTest, LaterPagesDropRowsSeenRecently) {
  hv::HVPortalsListService portal("9");
  portal.parsePortalsListDateWith(rows(1, 3));
  const auto second = portal.parsePortalsListDateWith(boost::json::object{
      {"rs", 1},
      {"list", boost::json::array{{{"source_id", 2}, {"source_type", "topic"}},
                                  {{"source_id", 2}, {"source_type", "news"}},
                                  {{"source_id", 4}, {"source_type", "topic"}}}}});
  EXPECT_EQ(sourceIds(*second), (std::vector<std::string>{"news:2", "topic:4"}));
  portal.page = 1;  // a reload keeps every row of page 1
  EXPECT_EQ(sourceIds(*portal.parsePortalsListDateWith(rows(1, 3))).size(), 3u);
  EXPECT_FALSE(portal.parsePortalsListDateWith(reply(R"({"rs":0})"))->rs);
  // The reload moved the counter from 1 to 2, and the failed reply after it did not move it
  // further.
  EXPECT_EQ(portal.page, 2u);
}

// Three pages of 20 fill the memory with 60 rows. Before the fourth goes in, the oldest 20 are
// dropped, leaving 40 + 20 = 60 with id 21 in front. Without this limit the memory would grow with
// each page.
TEST_F(HVPortalServicesTest, MemoryKeepsTwoPagesBeforeEachNewOne) {
  hv::HVPortalsListService portal("9");
  for (int page = 0; page < 3; ++page) portal.parsePortalsListDateWith(rows(page * 20 + 1, 20));
  EXPECT_EQ(portal.tempTopicIds.size(), 60u);
  portal.parsePortalsListDateWith(rows(61, 20));
  EXPECT_EQ(portal.tempTopicIds.size(), 60u);
  const auto& oldest = std::get<std::shared_ptr<hv::HVTopicModel>>(portal.tempTopicIds.front());
  EXPECT_EQ(oldest->sourceId, "21");
}

TEST_F(HVPortalServicesTest, NewsWallAsksThePortalAndFixesRatios) {
  hv::HVTopicPhotoListService wall("3", false);
  const auto model = wall.getTopicPhotoListModelWithPage(1, false);
  ASSERT_TRUE(model->rs);
  EXPECT_EQ(model->photoList->size(), 3u);
  EXPECT_EQ(model->photoList->at(0)->sourceType, "news");
  EXPECT_EQ(model->photoList->at(0)->boardName, "");
  // The wall caches under the module's id with type 2; the board wall in the next test uses type
  // 1, so equal ids do not collide.
  EXPECT_TRUE(hv::HVCache::getCacheWidthDataType(2, std::string("3")));
  EXPECT_EQ(wall.getTopicPhotoListModel(), nullptr);  // the site said there is no more

  const auto rowsOf = wall.parseTopicPhotoListWithArr(
      reply(R"([{"ratio":0},{"ratio":"0"},{"ratio":1.5},{}])").get_array());
  // A ratio of 0, as number or text, becomes "1", so a layout that divides by it does not divide
  // by zero. A missing ratio is not corrected and reads as "(null)".
  EXPECT_EQ(rowsOf[0]->ratio, "1");
  EXPECT_EQ(rowsOf[1]->ratio, "1");
  EXPECT_EQ(rowsOf[2]->ratio, "1.5");
  EXPECT_EQ(rowsOf[3]->ratio, "(null)");
}

TEST_F(HVPortalServicesTest, TopicWallAsksTheBoardAndCachesOnlyPageOne) {
  hv::HVTopicPhotoListService wall("7", true);
  // The reply promises more, which is what lets the wall ask for page 2 further down.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = R"({"rs":1,"has_next":1,"list":[{"topic_id":70,"board_id":7}]})"});
  const auto first = wall.getTopicPhotoListModelWithPage(1, false);
  ASSERT_TRUE(first->rs) << first->errorInfo.value_or("");
  EXPECT_EQ(first->photoList->at(0)->sourceId, "70");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_TOPICLIST", "sortby"), "all");
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_TOPICLIST", "boardId"), "7");
  EXPECT_TRUE(hv::HVCache::getCacheWidthDataType(1, std::string("7")));
  // Emptying the cache after page 1 makes the last check meaningful: an entry found there could
  // only have been written by page 2.
  hv::HVCache::clearCache();
  wall.getTopicPhotoListModel();
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_TOPICLIST", "page"), "2");
  EXPECT_FALSE(hv::HVCache::getCacheWidthDataType(1, std::string("7")));
}

TEST_F(HVPortalServicesTest, ArticleItemsAndShareData) {
  hv::HVInfoContentService article("1");
  // The width has to be set before the load, as the items are measured while parsing: the link's
  // maxW of 355 is 375 less 20.
  article.screenWidth = 375;
  const auto model = article.getInfoContentModel();
  ASSERT_TRUE(model->rs);
  ASSERT_EQ(model->infoListArr.size(), 5u);
  const auto& title = std::get<std::shared_ptr<hv::HVInfoTitleViewItem>>(model->infoListArr[0]);
  EXPECT_EQ(title->title, "霍尔凡社区两周年");
  EXPECT_EQ(title->viewNum, "1024");
  EXPECT_TRUE(model->allowComment);
  const auto& link = std::get<std::shared_ptr<hv::HVContentUrlInfo>>(model->infoListArr[4]);
  EXPECT_EQ(link->maxW, 355);
  EXPECT_EQ(link->font.pointSize, 14);
  // Model and service share one object, so a change made through either is seen by both.
  EXPECT_EQ(model->shareMode.get(), article.shareMode.get());
  EXPECT_EQ(article.shareMode->shareTitle, "霍尔凡社区两周年");
  EXPECT_EQ(article.shareMode->shareContent, "霍尔凡社区已经两岁了！");
  EXPECT_EQ(article.shareMode->shareIcon, site().baseUrl() + "/forum-site/pic/32.png");
  EXPECT_EQ(article.shareMode->shareUrl, site().baseUrl() + "/portal/article/1");
  const auto json = hv::parseJson(hvtest::lastSentField(site(), "URL_SUFFIX_HOLVAN_INFORMATION_LIST", "json"));
  // Comparing parsed values keeps the order of the keys out of it; page and aid have to be
  // strings, not numbers.
  EXPECT_EQ(*json, (boost::json::value{{"page", "1"}, {"aid", "1"}}));
}

TEST_F(HVPortalServicesTest, ArticleParseFollowsItsRules) {
  hv::HVInfoContentService article("5");
  const auto model = article.parseInfoContentDateWith(reply(R"({"rs":1,"body":{"newsInfo":{"summary":"","content":[
      {"type":"image","content":"s1","extraInfo":{"source":"big1"}},{"type":"text","content":"  "},
      {"type":"poll","content":"x"},{"type":"text","content":"正文"},{"type":"image","content":"s2"},
      {"type":"image","content":"s3","extraInfo":{"source":"big3"}}]}}})"));
  // The title and five of the six content parts make 6 items.
  ASSERT_EQ(model->infoListArr.size(), 6u);
  // The share text is the first text that is not blank, so the part with two spaces is passed
  // over; the icon is the first picture's own content.
  EXPECT_EQ(article.shareMode->shareContent, "正文");
  EXPECT_EQ(article.shareMode->shareIcon, "s1");
  const auto& firstImage = std::get<std::shared_ptr<hv::HVContentImageInfo>>(model->infoListArr[1]);
  // Each picture's list holds the large sources for the whole article. The second picture has no
  // source and adds nothing, so positions here do not match positions among the pictures.
  EXPECT_EQ(*firstImage->Images, (std::vector<std::string>{"big1", "big3"}));
  EXPECT_EQ(std::get<std::shared_ptr<hv::HVInfoTitleViewItem>>(model->infoListArr[0])->commentNum, "(null)");
  // An empty newsInfo gives no items, not even a title.
  EXPECT_TRUE(article.parseInfoContentDateWith(reply(R"({"rs":1,"body":{"newsInfo":{}}})"))->infoListArr.empty());
  article.getInfoContentModel();  // no such article: the share data stay empty
  EXPECT_TRUE(article.shareMode->shareContent.empty());
}

TEST_F(HVPortalServicesTest, CommentsPageTenAtATime) {
  hv::HVInfoReplyListService comments("1", "aid");
  // A new service does not yet know of more comments, so asking for the next page gives null. The
  // same happens after page 1, whose two comments fit in a page of ten.
  EXPECT_EQ(comments.getInfoReplyListModel(), nullptr);
  const auto page = comments.getInfoReplyListModelWithPage(1);
  ASSERT_TRUE(page->rs);
  ASSERT_EQ(page->replyListArr.size(), 2u);
  EXPECT_EQ(page->replyListArr[0].username, "小红");
  EXPECT_FALSE(page->replyListArr[0].isQuote);
  EXPECT_EQ(comments.getInfoReplyListModel(), nullptr);
  const auto json = hv::parseJson(hvtest::lastSentField(site(), "URL_SUFFIX_COMMENT_LIST", "json"));
  EXPECT_EQ(*json, (boost::json::value{{"page", "1"}, {"pageSize", "10"}, {"id", "1"}, {"idType", "aid"}}));

  // Parsing alone also updates the service: has_next 1 allows another call and leaves the counter
  // at 2.
  const auto quotes = comments.parseInfoReplyListDateWith(reply(R"({"rs":1,"has_next":1,"body":{"list":[
      {"id":5,"content":[{"type":10}]},{"content":[{"type":"10"}]},{"content":[]},{"content":"x"}]}})"));
  EXPECT_EQ(quotes->replyListArr[0].ID, "5");
  // A comment is a quote when its first part has type 10, as number or text. Empty content, or
  // content that is no array, gives false.
  EXPECT_TRUE(quotes->replyListArr[0].isQuote);
  EXPECT_TRUE(quotes->replyListArr[1].isQuote);
  EXPECT_FALSE(quotes->replyListArr[2].isQuote);
  EXPECT_FALSE(quotes->replyListArr[3].isQuote);
  site().inject("URL_SUFFIX_COMMENT_LIST", {.body = R"({"rs":0})", .times = 1});
  EXPECT_FALSE(comments.getInfoReplyListModel()->rs);
  comments.getInfoReplyListModel();
  // The failed request was for page 2 and left the counter alone, so the next call repeats it.
  EXPECT_EQ(hv::textOf(hv::hv_getObjectForKey(*hv::parseJson(hvtest::lastSentField(site(), "URL_SUFFIX_COMMENT_LIST", "json")), "page")), "2");
}

}  // namespace
