#pragma once
#include "api/HVBoardListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Loads the site's boards by category, or one board's sub-boards (request code 45), and
// keeps the last good reply in the whole-reply cache (data type 6, keyed by board id).
class HVBoardListService {
 public:
  HVBoardListService() = default;
  explicit HVBoardListService(std::optional<std::string> boardId);

  std::optional<std::string> boardId;  // none: the whole site's boards, cached without a key

  boost::json::object requestBoardList() const;
  std::shared_ptr<HVBoardListModel> getBoardList() const;
  // Flag set: the cached reply instead of the network.
  std::shared_ptr<HVBoardListModel> getBoardListWithCache(bool isCache) const;
  // The cached reply only, for the composer's board picker: one board a row and no
  // redirecting boards. Never asks the network, never writes the cache.
  std::shared_ptr<HVBoardListModel> getCacheBoardList() const;

  // A stored reply (the cached one) is read as data and not saved again.
  std::shared_ptr<HVBoardListModel> parseDateWith(const boost::json::value* reply,
                                                  HVReplySource source = HVReplySource::live) const;
  static std::vector<HVBoardListSection> parseTopicListWithArr(const boost::json::array& categories);
  static std::vector<HVBoardListSection> parseCacheTopicListWithArr(const boost::json::array& categories);

 private:
  std::optional<boost::json::value> cachedReply() const;
};

}  // namespace hv
