/*
 * Reads one board object into a row item, with the follow fields filled on request.
 */
#include "api/HVBoardListTableItem.h"

#include "core/HVJson.h"

namespace hv {

HVBoardListTableItem HVBoardListTableItem::fromDic(const json::value& board, bool withFollowFields) {
  HVBoardListTableItem item;
  // The kind is tested first because get_object needs a value that really is an object.
  if (!board.is_object() || board.get_object().size() < 3) return item;
  const auto key = [&](std::string_view k) { return hv_getObjectForKey(board, k); };
  item.boardTitle = textOf(key("board_name"));
  item.updateDate = textOf(key("last_posts_date"));
  item.todayCount = asSent(key("td_posts_num"));
  item.boardId = textIfPresent(key("board_id"));
  item.Icon = textOf(key("board_img"));
  item.hasSubBoard = booleanOf(key("board_child"));
  item.hasContent = booleanOf(key("board_content"));
  // A missing redirect becomes empty text, the value the cached board list tests for to keep a
  // board.
  item.forumRedirect = textIfPresent(key("forumRedirect")).value_or("");
  if (withFollowFields) {
    item.favNum = asSent(key("favNum"));
    item.isFocus = booleanOf(key("is_focus"));
  }
  return item;
}

}  // namespace hv
