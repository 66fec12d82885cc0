/*
 * Loads comments page by page, remembering between calls the current page and whether another
 * follows. getInfoReplyListModelWithPage goes to a given page and getInfoReplyListModel to the
 * next one; both parse through parseInfoReplyListDateWith, which updates hasNext. As hasNext
 * starts out false, a page has to be loaded by number before load-more asks for anything.
 */
#include "api/HVInfoReplyListService.h"

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"
#include "core/HVPaging.h"

namespace hv {

namespace {
constexpr std::int32_t kCommentListCode = 24;
constexpr std::int64_t kQuoteType = 10;
using S = HVServiceSupport;

HVInfoReplyMode comment(const boost::json::value& element) {
  const auto key = [&element](std::string_view name) { return hv_getObjectForKey(element, name); };
  HVInfoReplyMode reply;
  reply.ID = textOf(key("id"));
  reply.uid = textOf(key("uid"));
  reply.username = textIfPresent(key("username"));
  reply.avatar = textIfPresent(key("avatar"));
  reply.time = textIfPresent(key("time"));
  reply.content = asSent(key("content"));
  reply.managePanel = asSent(key("managePanel"));
  const auto* first = hv_objectAtIndex(key("content"), 0);
  // The first segment alone decides: a leading type of 10 marks a quote, while a later one does
  // not, and content without a first segment is no quote.
  reply.isQuote = first && integerOf(hv_getObjectForKey(first, "type")) == kQuoteType;
  return reply;
}
}  // namespace

HVInfoReplyListService::HVInfoReplyListService(std::string id, std::string idType)
    : Id(std::move(id)), idType(std::move(idType)) {}

boost::json::value HVInfoReplyListService::getInfoReplyListWithPage(unsigned requestPage) {
  boost::json::object json{
      {"page", std::to_string(requestPage)}, {"pageSize", std::to_string(pageSize)}, {"id", Id}, {"idType", idType}};
  auto body = S::commonBody();
  body["json"] = prettyJson(json);
  return S::request(kCommentListCode, body);
}

std::shared_ptr<HVInfoReplyListModel> HVInfoReplyListService::getInfoReplyListModelWithPage(unsigned newPage) {
  // Set before the reply is known, so even after a failure load-more counts from this page.
  page = newPage;
  return parseInfoReplyListDateWith(getInfoReplyListWithPage(page));
}

std::shared_ptr<HVInfoReplyListModel> HVInfoReplyListService::getInfoReplyListModel() {
  if (!hasNext) return nullptr;
  // The page moves on only once that page has arrived, so a failed load-more is asked again.
  const auto wanted = nextPage(page);
  auto model = parseInfoReplyListDateWith(getInfoReplyListWithPage(wanted));
  if (model->rs) page = wanted;
  return model;
}

std::shared_ptr<HVInfoReplyListModel> HVInfoReplyListService::parseInfoReplyListDateWith(
    const boost::json::value& reply) {
  auto model = S::envelope<HVInfoReplyListModel>(reply);
  if (!model->rs) return model;
  // A failed reply has returned by now and leaves the earlier hasNext in place, which is what
  // allows a failed load-more to be repeated.
  hasNext = model->hasNext;
  const auto* list = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "list");
  // A successful reply without a list gives a model with no comments, though hasNext has already
  // been taken over.
  if (!list || !list->is_array()) return model;
  for (const auto& element : list->get_array()) model->replyListArr.push_back(comment(element));
  return model;
}

}  // namespace hv
