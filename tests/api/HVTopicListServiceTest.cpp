// Topic lists against the local forum site: fields sent, models, the page-1 cache, paging.
#include "api/HVThreadTemplateModel.h"
#include "api/HVTopicListService.h"
#include "api/HVUserCentTopicListService.h"
#include "core/HVCache.h"
#include "core/HVJson.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

using hvtest::sentField;
using hv::HVAnnoModel;
using hv::HVTopicModel;

// Lists topic rows only, so announcements do not shift the result. A topic without an id shows up
// as "?" instead of vanishing.
std::vector<std::string> topicIds(const hv::HVTopicListModel& model) {
  std::vector<std::string> ids;
  for (const auto& row : model.topicList) {
    if (const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row)) ids.push_back((*topic)->sourceId.value_or("?"));
  }
  return ids;
}

// The smallest successful reply that paging can work with: ids, a title for each and the has_next
// flag.
std::string listReply(const std::vector<int>& ids, int hasNext) {
  boost::json::array list;
  for (const int id : ids) list.push_back({{"topic_id", id}, {"title", "t"}});
  return boost::json::serialize(boost::json::object{{"rs", 1}, {"has_next", hasNext}, {"list", list}});
}

class HVTopicListServiceTest : public hvtest::SiteTest {
 protected:
  std::vector<forumsite::RecordedRequest> listRequests() { return site().requestsTo("URL_SUFFIX_TOPICLIST"); }
};

TEST_F(HVTopicListServiceTest, LoadsABoardWithItsAnnouncementsAndCachesPageOne) {
  hv::HVTopicListService service("2", 20, "new", std::nullopt, std::nullopt, "0", true, false);
  const auto model = service.getTopicListModelWithPage(1, false);
  ASSERT_TRUE(model->rs);

  const auto sent = listRequests().back();
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"page", "1"}, {"pageSize", "20"}, {"boardId", "2"}, {"sortby", "new"}, {"isImageList", "1"},
           {"isRatio", "0"}, {"topOrder", "0"}, {"filterId", "<absent>"}, {"filterType", "<absent>"}}) {
    EXPECT_EQ(sentField(sent, name), value) << name;
  }
  EXPECT_NE(sentField(sent, "forumKey"), "<absent>");

  // One announcement goes in front of the 20 topics of the page, so the first topic is at index 1.
  ASSERT_EQ(model->topicList.size(), 21u);
  const auto anno = std::get<std::shared_ptr<HVAnnoModel>>(model->topicList.front());
  EXPECT_EQ(anno->title, "【公告】欢迎来到茶馆，请遵守版规");
  ASSERT_TRUE(model->forumInfo);
  EXPECT_EQ(model->forumInfo->title, "茶馆");
  EXPECT_EQ(model->annoList->as_array().size(), 1u);
  const auto first = std::get<std::shared_ptr<HVTopicModel>>(model->topicList[1]);
  EXPECT_EQ(first->fId, "2");
  EXPECT_EQ(first->sourceType, "topic");
  EXPECT_TRUE(service.hasNext);

  // The key is the board id followed by the sort order, here "2" and "new". The kept reply has 20
  // list entries, as the announcement is added when the reply is parsed.
  const auto cached = hv::HVCache::getCacheWidthDataType(1, std::string("2new"));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->at("list").as_array().size(), 20u);

  // A second list of the same board shows the cached page without asking.
  hv::HVTopicListService again("2", 20, "new", std::nullopt, std::nullopt, "0", true, false);
  const auto fromCache = again.getTopicListModelWithPage(1, true);
  EXPECT_TRUE(fromCache->rs);
  EXPECT_EQ(topicIds(*fromCache), topicIds(*model));
  // Still the one request of the first service, so the second list came from the cache alone.
  EXPECT_EQ(listRequests().size(), 1u);
}

TEST_F(HVTopicListServiceTest, FilterTravelsOnlyWithAnId) {
  // A filter type without an id would mean nothing to the site, so neither field is sent. The same
  // service turns the image list off, which leaves its field out, while isRatio is sent as 1.
  hv::HVTopicListService noId("3", 20, "all", "typeid", std::nullopt, "1", false, true);
  noId.getTopicListModelWithPage(1, false);
  EXPECT_EQ(sentField(listRequests().back(), "filterType"), "<absent>");
  EXPECT_EQ(sentField(listRequests().back(), "isImageList"), "<absent>");
  EXPECT_EQ(sentField(listRequests().back(), "isRatio"), "1");

  hv::HVTopicListService withId("3", 20, "new", "typeid", "4", "1", false, true);
  withId.getTopicListModelWithPage(1, false);
  EXPECT_EQ(sentField(listRequests().back(), "filterType"), "typeid");
  EXPECT_EQ(sentField(listRequests().back(), "filterId"), "4");
  // The unfiltered list above was sorted by "all" and so has another key. Only the filtered load
  // could have written "3new".
  EXPECT_FALSE(hv::HVCache::getCacheWidthDataType(1, std::string("3new"))) << "a filtered page 1 is not the board's";

  hv::HVTopicListService bare(std::nullopt, 20);
  bare.getTopicListModelWithPage(1, false);
  EXPECT_EQ(sentField(listRequests().back(), "boardId"), "<absent>");
  EXPECT_EQ(sentField(listRequests().back(), "sortby"), "<absent>");
  // A missing board and a missing sort order each become the text "(null)", which still gives a
  // usable cache key.
  EXPECT_EQ(bare.cacheKey(), "(null)(null)");
  EXPECT_TRUE(hv::HVCache::getCacheWidthDataType(1, std::string("(null)(null)")));
}

TEST_F(HVTopicListServiceTest, LaterPagesDropRepeatsAndAFailedPageIsAskedAgain) {
  hv::HVTopicListService service("2", 2, "new");
  site().inject("URL_SUFFIX_TOPICLIST", {.body = listReply({1, 2}, 1), .times = 1});
  EXPECT_EQ(topicIds(*service.getTopicListModelWithPage(1, false)), (std::vector<std::string>{"1", "2"}));

  // This failure has no has_next, yet the list keeps its page and its hasNext, so the same page
  // can be asked for again.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = R"({"rs": 0, "head": {"errInfo": "忙"}})", .times = 1});
  const auto failed = service.getTopicListModel();
  EXPECT_FALSE(failed->rs);
  EXPECT_EQ(failed->errorInfo, "忙");
  EXPECT_EQ(service.page, 1u);
  EXPECT_TRUE(service.hasNext);

  // Topic 2 was on page 1 and is dropped. Both rows of topic 3 stay, because a page is compared
  // with the topics shown before it and not with itself.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = listReply({2, 3, 3}, 1), .times = 1});
  EXPECT_EQ(topicIds(*service.getTopicListModel()), (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(sentField(listRequests().back(), "page"), "2");

  // A reload keeps the memory: the next page drops a topic shown before.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = listReply({1, 2}, 1), .times = 1});
  service.getTopicListModelWithPage(1, false);
  site().inject("URL_SUFFIX_TOPICLIST", {.body = listReply({1, 4}, 0), .times = 1});
  // Topic 1 is dropped as already shown and 4 is new. The reply's has_next of 0 then ends paging,
  // and the next call returns null.
  EXPECT_EQ(topicIds(*service.getTopicListModel()), std::vector<std::string>{"4"});
  EXPECT_FALSE(service.hasNext);
  EXPECT_EQ(service.getTopicListModel(), nullptr);
  // The remembered ids may not grow without limit: with a page size of 2 the bound is 2 * 2 + 1 =
  // 5.
  EXPECT_LE(service.tempTopicIds.size(), 2 * 2 + 1u);
}

TEST_F(HVTopicListServiceTest, ReplyShapes) {
  hv::HVTopicListService service("5", 20, "all");
  // A reply with the number of rows it should give and whether it should give a board header. The
  // replies are parsed directly, with no request made.
  struct Case {
    const char* reply;
    std::size_t rows;
    bool header;
  };
  // An announcement alone makes a row, and a title of blanks makes no header. Top topics belong to
  // the header: they add no rows, and without forumInfo they are not enough to create one. In the
  // last reply the number, the string and the null announcement are skipped, which leaves topic 2
  // as the only row.
  const std::vector<Case> cases{
      {R"({"rs": 1, "anno_list": [{"title": "Rules"}], "list": []})", 1, false},
      {R"({"rs": 1})", 0, false},
      {R"({"rs": 1, "forumInfo": {"title": "  "}, "list": [{"topic_id": 1}]})", 1, false},
      {R"({"rs": 1, "forumInfo": {"title": "编程"}, "topTopicList": [{"id": 3, "title": "置顶"}, 7]})", 0, true},
      {R"({"rs": 1, "topTopicList": [{"id": 3}], "list": [1, "x", {"topic_id": 2}], "anno_list": [null]})", 1, false},
  };
  for (const auto& c : cases) {
    const auto reply = hv::parseJson(c.reply);
    const auto model = service.parseDateWith(&*reply);
    EXPECT_EQ(model->topicList.size(), c.rows) << c.reply;
    EXPECT_EQ(model->forumInfo != nullptr, c.header) << c.reply;
  }
  const auto withHeader = hv::parseJson(cases[3].reply);
  const auto header = service.parseDateWith(&*withHeader)->forumInfo;
  // The 7 is not an object but still takes a place in the list, so there are two entries. The
  // numeric id 3 of the first is read as text.
  ASSERT_EQ(header->topTopicList.size(), 2u);
  EXPECT_EQ(header->topTopicList[0].tid, "3");
  const auto withRules = hv::parseJson(cases[0].reply);
  EXPECT_EQ(std::get<std::shared_ptr<HVAnnoModel>>(service.parseDateWith(&*withRules)->topicList[0])->title, "【公告】Rules");
}

TEST_F(HVTopicListServiceTest, TopicRowMappings) {
  const auto element = hv::parseJson(R"({"topic_id": 123, "title": " \t", "subject": "摘要", "isHasRecommendAdd": "1",
      "recommendAdd": 4, "imageList": ["a.png", 5, null], "vote": "1", "hits": 10, "sourceWebUrl": "http://w"})");
  // The board mapping trims the title, so a blank one becomes empty, and takes the topic's web
  // address. The user centre mapping reads the same element but keeps the title as it came and
  // sets no address.
  const auto board = HVTopicModel::fromBoardListDic(*element);
  EXPECT_EQ(board->sourceId, "123");
  EXPECT_EQ(board->title, "");
  EXPECT_FALSE(board->boardId);
  EXPECT_FALSE(board->fId);
  EXPECT_TRUE(board->isHasRecommendAdd);
  // The number 5 becomes text and the null is left out, so three elements give two pictures.
  EXPECT_EQ(board->imageList, (std::vector<std::string>{"a.png", "5"}));
  EXPECT_EQ(board->vote, 1u);
  EXPECT_EQ(board->hits, "10");
  // The element has no replies field, and its count turns into the text "(null)" rather than
  // staying empty.
  EXPECT_EQ(board->replies, "(null)");
  EXPECT_EQ(board->forumTopicUrl, "http://w");
  const auto user = HVTopicModel::fromUserCentDic(*element);
  EXPECT_EQ(user->title, " \t");
  EXPECT_FALSE(user->forumTopicUrl);

  const auto entry = hv::parseJson(R"({"id": 2, "url": "http://site/special?tid={tid}"})");
  const auto threadTemplate = hv::HVThreadTemplateModel::fromDic(*entry);
  EXPECT_EQ(threadTemplate.Id, "2");
  // The {tid} placeholder stays in the address; the mapping does not fill it in.
  EXPECT_EQ(threadTemplate.url, "http://site/special?tid={tid}");
  EXPECT_FALSE(hv::HVThreadTemplateModel::fromDic(boost::json::value("x")).Id);

  // The flag may come as a string or a number, and null counts as false.
  for (const auto& [value, expected] : std::vector<std::pair<std::string, bool>>{
           {R"("1")", true}, {"1", true}, {R"("0")", false}, {"null", false}}) {
    const auto topic = hv::parseJson(R"({"isHasRecommendAdd": )" + value + "}");
    EXPECT_EQ(HVTopicModel::fromBoardListDic(*topic)->isHasRecommendAdd, expected) << value;
  }
}

TEST_F(HVTopicListServiceTest, UserCentreListPagesAndStops) {
  // Type 1 is sent as "topic". The service at the end is built with type 4, which has no name to
  // send, and its field is left out.
  hv::HVUserCentTopicListService service("2", 1);
  const auto first = service.getTopicListModelWithPage(1);
  ASSERT_TRUE(first->rs);
  auto sent = site().requestsTo("URL_SUFFIX_MYTOPIC_LIST").back();
  EXPECT_EQ(sentField(sent, "uid"), "2");
  EXPECT_EQ(sentField(sent, "type"), "topic");
  EXPECT_EQ(sentField(sent, "pageSize"), "20");
  for (const auto& row : first->topicList) EXPECT_EQ(std::get<std::shared_ptr<HVTopicModel>>(row)->userId, "2");

  while (service.hasNext) service.getTopicListModel();
  const auto lastPage = service.page;
  // At least two pages are needed: a reload that failed to reset the page would otherwise not show
  // in the check that page 2 is asked for next.
  EXPECT_GE(lastPage, 2u);
  service.getTopicListModelWithPage(1);
  service.getTopicListModel();
  EXPECT_EQ(sentField(site().requestsTo("URL_SUFFIX_MYTOPIC_LIST").back(), "page"), "2");

  service.getTopicListModelWithPage(1);
  // Unlike the board list, this one takes a failure without has_next as the end: the page stays at
  // 1, but the next call returns null instead of asking again.
  site().inject("URL_SUFFIX_MYTOPIC_LIST", {.body = R"({"rs": 0})", .times = 1});
  EXPECT_FALSE(service.getTopicListModel()->rs);
  EXPECT_EQ(service.page, 1u);
  EXPECT_EQ(service.getTopicListModel(), nullptr);  // a failure without "has_next" ends paging

  hv::HVUserCentTopicListService untyped("2", 4);
  untyped.getTopicListModelWithPage(1);
  EXPECT_EQ(sentField(site().requestsTo("URL_SUFFIX_MYTOPIC_LIST").back(), "type"), "<absent>");
}

}  // namespace
