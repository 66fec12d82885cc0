#pragma once
// The picture wall: a board's topics (code 49) or a portal module's news (code 37) as
// pictures, 20 a page, page 1 kept in the whole-reply cache.
#include "api/HVTopicPhotoListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVTopicPhotoListService {
 public:
  // isTopic: a board's topics; otherwise a module's news.
  HVTopicPhotoListService(std::string listId, bool isTopic);

  bool hasNext = false;
  std::string listId;
  bool IsTopic;
  unsigned page = 1;
  unsigned pageSize = 20;
  std::optional<std::string> longitude, latitude;  // read once, when the service is made

  boost::json::value requestTopicPhotoListWithPage(unsigned requestPage);
  std::shared_ptr<HVTopicPhotoListModel> getTopicPhotoListModelWithCache(bool isCache);
  std::shared_ptr<HVTopicPhotoListModel> getTopicPhotoListModelWithPage(unsigned newPage, bool isCache);
  // Nothing when the last reply said there is no further page.
  std::shared_ptr<HVTopicPhotoListModel> getTopicPhotoListModel();
  // A stored reply (the cached page 1) is read as data and not saved again.
  std::shared_ptr<HVTopicPhotoListModel> parseDateWith(const std::optional<boost::json::value>& reply,
                                                       HVReplySource source = HVReplySource::live);
  std::vector<std::shared_ptr<HVTopicModel>> parseTopicPhotoListWithArr(const boost::json::array& list) const;
};

}  // namespace hv
