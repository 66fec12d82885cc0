#pragma once
#include <boost/json.hpp>

#include <optional>
#include <string>

namespace hv {

// One board of a board list.
struct HVBoardListTableItem {
  std::string boardTitle;
  std::string updateDate;
  std::optional<boost::json::value> todayCount;
  std::optional<std::string> boardId;  // absent when the reply has none
  bool isLastRow = false;              // the last row of its section
  std::string Icon;
  bool hasSubBoard = false;
  bool hasContent = false;
  std::string forumRedirect;  // the board's redirect address; empty when it has none
  std::optional<boost::json::value> favNum;  // split service only
  bool isFocus = false;                      // split service only

  // A board object; one with fewer than three keys (the padding of a pair) gives an empty item.
  static HVBoardListTableItem fromDic(const boost::json::value& board, bool withFollowFields);
};

}  // namespace hv
