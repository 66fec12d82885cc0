#pragma once
// A portal module's pages: headline pictures and rows pointing at topics or articles, 20 rows
// a page, page 1 kept in the whole-reply cache, rows repeated from recent pages dropped.
#include "api/HVPortalsListModel.h"

#include <boost/json.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace hv {

class HVPortalsListService {
 public:
  explicit HVPortalsListService(std::string moduleId);
  // isImageList: the list shows images ("imageSudoku" or "tieba" style).
  HVPortalsListService(std::string moduleId, std::optional<std::string> longitude,
                       std::optional<std::string> latitude, std::optional<std::string> radius, bool isImageList);

  unsigned page = 1;
  unsigned pageSize = 20;
  std::string moduleId;
  std::optional<std::string> longitude, latitude, radius;
  std::optional<std::string> isImageList;
  // Recently delivered entries, oldest first, at most twice the page size before each page.
  std::deque<HVPortalsEntry> tempTopicIds;

  std::shared_ptr<HVPortalsListModel> getPortalsListModelWithPage(unsigned newPage, bool isCache);
  // The next page from the network.
  std::shared_ptr<HVPortalsListModel> getPortalsListModel();
  std::shared_ptr<HVPortalsListModel> getPortalsListModelWithCache(bool isCache);
  boost::json::value requestPortalsListWithPage(unsigned requestPage);
  // A stored reply (the cached page 1) is read as data and not saved again.
  std::shared_ptr<HVPortalsListModel> parsePortalsListDateWith(const std::optional<boost::json::value>& reply,
                                                               HVReplySource source = HVReplySource::live);

 private:
  static std::string repeatKey(const HVTopicModel& row);
  // The keys of tempTopicIds, so a page is checked against them in linear time.
  std::unordered_set<std::string> rememberedKeys() const;
  void remember(const std::vector<HVPortalsEntry>& entries);
};

}  // namespace hv
