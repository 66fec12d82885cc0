#pragma once
#include "api/HVTopicListModel.h"
#include "api/HVTopicModel.h"

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// Loads one member's topics, replies or favourites page by page (request code 79).
class HVUserCentTopicListService {
 public:
  // listType 1 "topic", 2 "reply", 3 "favorite"; any other sends no type.
  HVUserCentTopicListService(std::string uid, int listType);

  bool hasNext = false;
  std::uint64_t page = 1;
  std::uint64_t pageSize = 20;
  std::string uid;
  std::optional<std::string> type;

  boost::json::object getTopicListWithPage(std::uint64_t page) const;
  // Loads that page (1 for a reload); the page number stays where it was on a failure.
  std::shared_ptr<HVTopicListModel> getTopicListModelWithPage(std::uint64_t page);
  // The next page; none once a reply said there is no next page.
  std::shared_ptr<HVTopicListModel> getTopicListModel();

  std::shared_ptr<HVTopicListModel> parseDateWith(const boost::json::value* reply);
  std::vector<std::shared_ptr<HVTopicModel>> parseTopicListWithArr(const boost::json::array& list) const;
};

}  // namespace hv
