#pragma once
#include "api/HVBoardListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// The board list of the split board screen (request code 45); with a type, the member's
// followed boards and the recommended boards instead. Writes the cache, never reads it.
class HVBoardListSplitService {
 public:
  HVBoardListSplitService(std::optional<std::string> boardId, std::optional<std::string> type);

  int cacheType = 6;
  std::optional<std::string> boardId;
  std::optional<std::string> type;  // any non-empty text asks for followed and recommended boards

  boost::json::object requestBoardList() const;
  std::shared_ptr<HVBoardListModel> getBoardList() const;
  std::shared_ptr<HVBoardListModel> parseDateWith(const boost::json::value* reply) const;
  static std::vector<HVBoardListTableItem> parseAttentionTopicListWithArr(const boost::json::value& boards);

 private:
  bool wantsFollowedBoards() const;
};

}  // namespace hv
