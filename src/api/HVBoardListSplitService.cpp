/*
 * Requests a board list in one of two forms and parses the reply to match. The type given at
 * construction decides both: it adds "type" to the request, and it makes parseDateWith read the
 * followed and recommended groups instead of categories. Changing type between the request and the
 * parse would therefore look for the wrong keys.
 */
#include "api/HVBoardListSplitService.h"

#include "api/HVBoardListCommon.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"

namespace hv {

HVBoardListSplitService::HVBoardListSplitService(std::optional<std::string> boardId, std::optional<std::string> type)
    : boardId(std::move(boardId)), type(std::move(type)) {}

// The text of type is not looked at beyond being non-empty, and it is not sent; the request
// carries "rec" in its place.
bool HVBoardListSplitService::wantsFollowedBoards() const { return !isEmpty(type); }

json::object HVBoardListSplitService::requestBoardList() const {
  return HVBoardListCommon::request(boardId, wantsFollowedBoards());
}

std::shared_ptr<HVBoardListModel> HVBoardListSplitService::getBoardList() const {
  const json::value reply(requestBoardList());
  return parseDateWith(&reply);
}

std::vector<HVBoardListTableItem> HVBoardListSplitService::parseAttentionTopicListWithArr(const json::value& boards) {
  return HVBoardListCommon::boardsOneARow(&boards, true);
}

std::shared_ptr<HVBoardListModel> HVBoardListSplitService::parseDateWith(const json::value* reply) const {
  auto model = HVBoardListCommon::envelopeCachingSuccess(reply, boardId);
  if (!model->rs) return model;
  if (!wantsFollowedBoards()) {
    const auto* list = hv_getObjectForKey(reply, "list");
    if (HVBoardListCommon::isNonEmptyArray(list)) model->boardList = HVBoardListCommon::sectionsOneARow(list, true);
    return model;
  }
  const auto sectionName = HVLocalizedString("board_list_split_attention");
  const auto* followed = hv_getObjectForKey(reply, "focusBoard");
  // Kept for the second group, which must know whether a followed group stands before it. The
  // order of the two blocks matters for that reason.
  const bool hasFollowed = HVBoardListCommon::isNonEmptyArray(followed);
  if (hasFollowed) {
    model->boardList.emplace_back(
        HVBoardListSplitAttentionItem{true, false, sectionName, parseAttentionTopicListWithArr(*followed)});
  }
  if (const auto* recommended = hv_getObjectForKey(reply, "recommendedBoard");
      HVBoardListCommon::isNonEmptyArray(recommended)) {
    // Both groups carry the same section name, so isMyAttention is what tells them apart.
    model->boardList.emplace_back(
        HVBoardListSplitAttentionItem{false, hasFollowed, sectionName, parseAttentionTopicListWithArr(*recommended)});
  }
  return model;
}

}  // namespace hv
