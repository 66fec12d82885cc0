#pragma once
#include "api/HVBoardListCategoryModel.h"
#include "api/HVBoardListModel.h"
#include "api/HVBoardListTableItem.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// What the two board list services share: the request and the one-board-a-row sections.
class HVBoardListCommon {
 public:
  static constexpr int kCacheType = 6;

  // Request code 45; "fid" only for a real board (id of 1 or more), "type" "rec" on request.
  static boost::json::object request(const std::optional<std::string>& boardId, bool recommended);
  // A model with the reply's envelope, saving a live reply in the cache when it is a success.
  static std::shared_ptr<HVBoardListModel> envelopeCachingSuccess(const boost::json::value* reply,
                                                                  const std::optional<std::string>& boardId,
                                                                  HVReplySource source = HVReplySource::live);
  // Every board one a row, the last flagged.
  static std::vector<HVBoardListTableItem> boardsOneARow(const boost::json::value* boards, bool withFollowFields);
  // One section for each category object of "list", every board one a row.
  static std::vector<HVBoardListSection> sectionsOneARow(const boost::json::value* list, bool withFollowFields);
  static bool isNonEmptyArray(const boost::json::value* value);
};

}  // namespace hv
