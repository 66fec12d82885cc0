#pragma once
#include "api/HVAnnoModel.h"
#include "api/HVTopicListModel.h"
#include "api/HVTopicModel.h"

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace hv {

// Loads the topics of one board page by page (request code 49), with its announcements and
// header; keeps page 1 in the whole-reply cache and drops topics a later page repeats.
// Every method is synchronous; run it off the main thread.
class HVTopicListService {
 public:
  HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize);
  HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize, std::optional<std::string> sortBy);
  HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize, std::optional<std::string> sortBy,
                     bool isImageList, bool isRatio);
  HVTopicListService(std::optional<std::string> boardId, std::uint64_t pageSize, std::optional<std::string> sortBy,
                     std::optional<std::string> filterType, std::optional<std::string> filterId,
                     std::optional<std::string> topOrder, bool isImageList, bool isRatio);

  bool hasNext = false;
  std::vector<std::shared_ptr<HVTopicModel>> tempTopicIds;  // recent topics, to drop repeats
  std::optional<std::string> isImageList;                   // "1" or none
  std::optional<std::string> isRatio;                       // "1", "0" or none
  std::optional<std::string> filterType;                    // "sortid" or "typeid"
  std::optional<std::string> filterId;
  std::optional<std::string> topOrder;
  std::optional<std::string> sortby;
  std::uint64_t page = 1;
  std::uint64_t pageSize = 0;
  std::optional<std::string> BoardId;

  boost::json::object requestTopicListWithPage(std::uint64_t page) const;
  // From the cached page-1 reply (flag set) or the network; the page number stays where it
  // was when the reply is not a success.
  std::shared_ptr<HVTopicListModel> getTopicListModelWithCache(bool isCache);
  std::shared_ptr<HVTopicListModel> getTopicListModelWithPage(std::uint64_t page, bool isCache);
  // The next page; none once the last successful reply said there is no next page.
  std::shared_ptr<HVTopicListModel> getTopicListModel();

  // A stored reply (the cached page 1) is read as data and not saved again.
  std::shared_ptr<HVTopicListModel> parseDateWith(const boost::json::value* reply,
                                                  HVReplySource source = HVReplySource::live);
  std::vector<std::shared_ptr<HVAnnoModel>> parseAnnoListWithArr(const boost::json::array& list) const;
  std::vector<std::shared_ptr<HVTopicModel>> parseTopicListWithArr(const boost::json::array& list);

  // The page-1 cache key: board id then sort order, "(null)" standing for a missing one.
  std::string cacheKey() const;

 private:
  std::shared_ptr<HVTopicListModel> loadPage(std::uint64_t pageToLoad, bool isCache);
  // The source ids of tempTopicIds, so a page is checked against them in linear time.
  std::unordered_set<std::string> rememberedIds() const;
};

}  // namespace hv
