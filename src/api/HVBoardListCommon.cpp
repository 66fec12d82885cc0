/*
 * Builds the request for a board list, reads the reply's envelope and turns board arrays into rows
 * and sections. The list services call these static steps in that order: request,
 * envelopeCachingSuccess, then a row or section builder once rs is set. No state is held here,
 * apart from the reply cache that a successful live reply is written to.
 */
#include "api/HVBoardListCommon.h"

#include "api/HVReplyCache.h"
#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVHttpRequest.h"
#include "core/HVJson.h"

namespace hv {

namespace {
constexpr std::int32_t kBoardListCode = 45;
}

bool HVBoardListCommon::isNonEmptyArray(const json::value* value) {
  return value && value->is_array() && !value->get_array().empty();
}

json::object HVBoardListCommon::request(const std::optional<std::string>& boardId, bool recommended) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  if (boardId && !isEmpty(*boardId)) {
    // The id is text, so it is wrapped as a JSON value for integerOf. "12" passes and is sent as
    // the same text; "0" leaves "fid" out.
    const json::value id(*boardId);
    if (integerOf(&id) >= 1) body["fid"] = *boardId;
  }
  if (recommended) body["type"] = "rec";
  return HVHttpRequest::requestURLWithPath(kBoardListCode, body);
}

std::shared_ptr<HVBoardListModel> HVBoardListCommon::envelopeCachingSuccess(const json::value* reply,
                                                                            const std::optional<std::string>& boardId,
                                                                            HVReplySource source) {
  auto model = std::make_shared<HVBoardListModel>();
  model->parseBaseDateWithDic(reply, source);
  // The test of rs comes before the dereference, since reply may be null. A stored reply came from
  // this cache, so it is not written back.
  if (model->rs && source == HVReplySource::live) HVReplyCache::save(*reply, kCacheType, boardId);
  return model;
}

std::vector<HVBoardListTableItem> HVBoardListCommon::boardsOneARow(const json::value* boards, bool withFollowFields) {
  std::vector<HVBoardListTableItem> rows;
  if (!boards || !boards->is_array()) return rows;
  for (const auto& board : boards->get_array()) rows.push_back(HVBoardListTableItem::fromDic(board, withFollowFields));
  // The flag is set after the loop, when the final row is known; back() on an empty vector would
  // be undefined.
  if (!rows.empty()) rows.back().isLastRow = true;
  return rows;
}

std::vector<HVBoardListSection> HVBoardListCommon::sectionsOneARow(const json::value* list, bool withFollowFields) {
  std::vector<HVBoardListSection> sections;
  if (!list || !list->is_array()) return sections;
  for (const auto& category : list->get_array()) {
    auto section = HVBoardListCategoryModel::fromDic(category);
    for (auto& item : boardsOneARow(hv_getObjectForKey(category, "board_list"), withFollowFields)) {
      section.boardListArr.emplace_back(std::move(item));
    }
    // A category is kept even when it has no boards, so the sections match the categories one to
    // one and in order.
    sections.emplace_back(std::move(section));
  }
  return sections;
}

}  // namespace hv
