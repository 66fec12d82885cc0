/*
 * Loads a topic's pages and turns each reply into a model holding display rows. The load methods
 * first set the page member, then loadPage sends the request and parseDateWith reads the reply,
 * using that same member for the page number and the row layout. One share object lives as long as
 * the service: it is cleared for each request, filled during parsing and copied into the model.
 * Favourites take a separate path that touches none of this paging state.
 */
#include "api/HVTopicDetailService.h"

#include <boost/json/monotonic_resource.hpp>

#include "api/HVTopicRowBuilder.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {

constexpr std::int32_t kTopicDetailCode = 52;
constexpr std::int32_t kFavouriteCode = 48;

std::int64_t pageCountOf(const json::value* totalNum, std::uint64_t pageSize) {
  // Rounds up: with ten a page, 20 posts give 19 / 10 + 1 = 2 pages and 21 give 20 / 10 + 1 = 3.
  // Subtracting first avoids the overflow that adding pageSize to a huge total could cause. An
  // empty total still counts as one page.
  const std::int64_t total = integerOf(totalNum);
  if (total <= 0 || pageSize == 0) return 1;
  return (total - 1) / static_cast<std::int64_t>(pageSize) + 1;
}

}  // namespace

HVTopicDetailService::HVTopicDetailService(std::optional<std::string> boardId, std::string topicId,
                                           std::optional<std::string> style, std::string order)
    : BoardId(std::move(boardId)),
      topicId(std::move(topicId)),
      order(std::move(order)),
      style(std::move(style)),
      shareMode(std::make_shared<HVShareMode>()) {}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::loadPage() {
  // A page's reply is read once into rows: one arena holds its tree and goes whole.
  json::monotonic_resource arena;
  // Declared after the arena so that it is destroyed first; its tree lives in the arena's memory.
  const json::value reply(requestDataWithPage(page, &arena));
  return parseDateWith(&reply);
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::refreshGetTopicDetail() {
  // resetAuthorId and resetOrder come through here too, so after a jump they reload the page
  // jumped to, not page 1.
  page = pageJump != 0 ? pageJump : 1;
  return loadPage();
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::getTopicDetail() {
  if (!hasNext) return nullptr;
  const auto shown = page;
  // Set before loading, because loadPage takes its page from the member. The old number is kept in
  // shown and put back if the reply is not a success.
  page = nextPage(shown);
  auto model = loadPage();
  if (!model->rs) page = shown;
  return model;
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::getTopicDetailWithPage(const json::value& jumpTo) {
  const auto value = integerOf(&jumpTo);
  pageJump = value > 0 ? static_cast<std::uint64_t>(value) : 0;
  page = pageJump;
  return loadPage();
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::resetAuthorId(std::optional<std::string> author) {
  authorId = std::move(author);
  return refreshGetTopicDetail();
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::resetOrder(std::string newOrder) {
  order = std::move(newOrder);
  return refreshGetTopicDetail();
}

json::object HVTopicDetailService::requestDataWithPage(std::uint64_t pageToLoad, json::storage_ptr storage) {
  // Drops the share data of the previous page before the new request, so a failed load cannot
  // leave the old page's data behind. The object is emptied, not replaced, because row builders
  // hold the same pointer.
  shareMode->clear();
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  body["page"] = std::to_string(pageToLoad);
  body["pageSize"] = std::to_string(pageSize);
  hv_setObject(body, BoardId, "boardId");
  body["topicId"] = topicId;
  body["order"] = order;
  hv_setObject(body, authorId, "authorId");
  return HVHttpRequest::requestURLWithPath(kTopicDetailCode, body, std::move(storage));
}

std::shared_ptr<HVBaseModel> HVTopicDetailService::favourite(const char* action, const std::string& idType) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  hv_setObject(body, BoardId, "boardId");
  body["id"] = topicId;
  body["action"] = action;
  body["idType"] = idType;
  const json::value reply(HVHttpRequest::requestURLWithPath(kFavouriteCode, body));
  auto model = std::make_shared<HVBaseModel>();
  model->parseBaseDateWithDic(&reply);
  return model;
}

std::shared_ptr<HVBaseModel> HVTopicDetailService::addFavourWithType(const std::string& idType) {
  return favourite("favorite", idType);
}

std::shared_ptr<HVBaseModel> HVTopicDetailService::deleteFavourWithType(const std::string& idType) {
  return favourite("delfavorite", idType);
}

HVTopicRowBuilder HVTopicDetailService::rowBuilder() const {
  // The builder gets the page and layout values as they are now, so page, authorId and screenWidth
  // must be set before it is made. Only shareMode is passed as a pointer to the live object.
  return HVTopicRowBuilder(HVTopicPageContext{page, BoardId, topicId, authorId.has_value(), style && *style == "card",
                                              screenWidth, weixinAvailable, shareMode});
}

std::shared_ptr<HVTopicContentModel> HVTopicDetailService::parseDateWith(const json::value* reply) {
  auto model = std::make_shared<HVTopicContentModel>();
  model->parseBaseDateWithDic(reply);
  hasNext = model->hasNext;
  // A failed reply yields a model without rows or page facts; callers tell it apart by rs, not by
  // a null pointer.
  if (!model->rs) return model;

  model->page = static_cast<std::int64_t>(page);
  model->pageCount = pageCountOf(hv_getObjectForKey(reply, "total_num"), pageSize);
  const auto forumTopicUrl = textIfPresent(hv_getObjectForKey(reply, "forumTopicUrl"));
  shareMode->shareUrl = forumTopicUrl.value_or("");

  const auto* topic = hv_getObjectForKey(reply, "topic");
  // Both calls append to the same vector, so this order puts the main topic above the replies.
  parseMainTopicWithDic(topic, model->cellListArr, *model);
  parseListWithDic(hv_getObjectForKey(reply, "list"), model->cellListArr);

  model->forumTopicUrl = forumTopicUrl;
  // Copied only after the rows are built, since the builder holds the same share object and may
  // add to it. A copy is needed because the next request clears the shared one.
  model->shareMode = *shareMode;
  model->forumName = textIfPresent(hv_getObjectForKey(reply, "forumName"));
  model->boardId = textIfPresent(hv_getObjectForKey(reply, "boardId"));
  // Read from the "topic" object, unlike the names above, which sit at the top level of the reply.
  model->isFavourites = booleanOf(hv_getObjectForKey(topic, "is_favor"));
  return model;
}

void HVTopicDetailService::parseMainTopicWithDic(const json::value* topic, std::vector<HVTopicRow>& rows,
                                                 HVTopicContentModel& model) const {
  rowBuilder().appendMainTopic(topic, rows, model);
}

void HVTopicDetailService::parseListWithDic(const json::value* list, std::vector<HVTopicRow>& rows) const {
  rowBuilder().appendReplies(list, rows);
}

HVMainTopicRateModel HVTopicDetailService::getRateModelWith(const json::value* rateList, const json::value* ratePanel) {
  return HVTopicRowBuilder::rateModel(rateList, ratePanel);
}

std::vector<HVTopicRow> HVTopicDetailService::addTempDataWithContent(const std::string& content,
                                                                     const std::vector<std::any>& images,
                                                                     const std::optional<std::string>& mp3,
                                                                     double screenWidth) {
  return HVTopicRowBuilder::temporaryRows(content, images, mp3, screenWidth);
}

}  // namespace hv
