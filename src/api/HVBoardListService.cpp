/*
 * Gets a board list from the network or from the reply cache and turns it into sections of rows.
 * The network and cache paths of getBoardListWithCache meet in parseDateWith, which lays out each
 * category by its type. getCacheBoardList takes its own path, with one board a row whatever the
 * type and redirecting boards dropped. The board id given at construction is used both in the
 * request and as the cache key.
 */
#include "api/HVBoardListService.h"

#include "api/HVBoardListCommon.h"
#include "api/HVReplyCache.h"
#include "core/HVJson.h"

namespace hv {

namespace {

// Takes the boards two at a time. Five boards give three rows: 0 and 1, 2 and 3, then 4 with an
// empty right side.
std::vector<HVBoardListRow> pairedRows(const json::value* boards) {
  std::vector<HVBoardListRow> rows;
  if (!boards || !boards->is_array()) return rows;
  const auto& list = boards->get_array();
  // Being a named object, it lets the conditional below yield a reference to either board or
  // padding, with no JSON copied.
  static const json::value padding = json::object();
  for (std::size_t i = 0; i < list.size(); i += 2) {
    HVBoardListTwoTableItem pair{HVBoardListTableItem::fromDic(list[i], false),
                                 HVBoardListTableItem::fromDic(i + 1 < list.size() ? list[i + 1] : padding, false)};
    // With five boards, i = 4 is last as 6 >= 5; with four, i = 2 is last as 4 >= 4.
    const bool last = i + 2 >= list.size();
    pair.leftItem.isLastRow = pair.rightItem.isLastRow = last;
    rows.emplace_back(std::move(pair));
  }
  return rows;
}

}  // namespace

HVBoardListService::HVBoardListService(std::optional<std::string> boardId) : boardId(std::move(boardId)) {}

json::object HVBoardListService::requestBoardList() const { return HVBoardListCommon::request(boardId, false); }

std::shared_ptr<HVBoardListModel> HVBoardListService::getBoardList() const { return getBoardListWithCache(false); }

std::optional<json::value> HVBoardListService::cachedReply() const {
  return HVReplyCache::read(HVBoardListCommon::kCacheType, boardId);
}

std::shared_ptr<HVBoardListModel> HVBoardListService::getBoardListWithCache(bool isCache) const {
  const auto reply = isCache ? cachedReply() : std::optional<json::value>(json::value(requestBoardList()));
  // The parser gets a pointer into the local reply, which lives until the call has returned.
  return parseDateWith(reply ? &*reply : nullptr, isCache ? HVReplySource::stored : HVReplySource::live);
}

std::shared_ptr<HVBoardListModel> HVBoardListService::getCacheBoardList() const {
  const auto reply = cachedReply();
  const auto* replyValue = reply ? &*reply : nullptr;
  auto model = std::make_shared<HVBoardListModel>();
  model->parseBaseDateWithDic(replyValue, HVReplySource::stored);
  const auto* list = hv_getObjectForKey(replyValue, "list");
  if (HVBoardListCommon::isNonEmptyArray(list)) model->boardList = parseCacheTopicListWithArr(list->get_array());
  return model;
}

std::shared_ptr<HVBoardListModel> HVBoardListService::parseDateWith(const json::value* reply,
                                                                    HVReplySource source) const {
  auto model = HVBoardListCommon::envelopeCachingSuccess(reply, boardId, source);
  if (!model->rs) return model;
  const auto* list = hv_getObjectForKey(reply, "list");
  if (HVBoardListCommon::isNonEmptyArray(list)) model->boardList = parseTopicListWithArr(list->get_array());
  return model;
}

std::vector<HVBoardListSection> HVBoardListService::parseTopicListWithArr(const json::array& categories) {
  std::vector<HVBoardListSection> sections;
  for (const auto& category : categories) {
    auto section = HVBoardListCategoryModel::fromDic(category);
    const auto* boards = hv_getObjectForKey(category, "board_list");
    // A category without a type counts as 0. With a type other than 1 or 2 the section keeps its
    // heading data but gets no rows.
    const auto type = section.categoryType ? integerOf(&*section.categoryType) : 0;
    if (type == 1) {
      for (auto& item : HVBoardListCommon::boardsOneARow(boards, false)) section.boardListArr.emplace_back(std::move(item));
    } else if (type == 2) {
      section.boardListArr = pairedRows(boards);
    }
    sections.emplace_back(std::move(section));
  }
  return sections;
}

std::vector<HVBoardListSection> HVBoardListService::parseCacheTopicListWithArr(const json::array& categories) {
  std::vector<HVBoardListSection> sections;
  for (const auto& category : categories) {
    auto section = HVBoardListCategoryModel::fromDic(category);
    for (auto& item : HVBoardListCommon::boardsOneARow(hv_getObjectForKey(category, "board_list"), false)) {
      // A redirecting board cannot take posts; the last listed board carries the last-row flag.
      if (!item.forumRedirect.empty()) continue;
      // boardsOneARow flagged the last board before redirecting ones were dropped, so the flag is
      // cleared here and set again after the loop. For A, B and a redirecting C, the flag moves
      // from C to B.
      item.isLastRow = false;
      section.boardListArr.emplace_back(std::move(item));
    }
    // std::get throws if the variant holds another type; this loop adds single-board rows, so the
    // type matches.
    if (!section.boardListArr.empty()) std::get<HVBoardListTableItem>(section.boardListArr.back()).isLastRow = true;
    sections.emplace_back(std::move(section));
  }
  return sections;
}

}  // namespace hv
