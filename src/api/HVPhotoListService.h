#pragma once
// The photos of one album, 20 a page; the page advances after each successful reply.
#include "api/HVPhotoListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVPhotoListService {
 public:
  HVPhotoListService(std::string userId, std::string albumId);

  unsigned page = 1;
  std::string userId;
  std::string albumId;

  std::shared_ptr<HVPhotoListModel> getPhotoListModelWithPage(unsigned newPage);
  std::shared_ptr<HVPhotoListModel> getPhotoListModel();
  boost::json::value requestPhotoListWithPage(unsigned requestPage);
  std::shared_ptr<HVPhotoListModel> parseDataWith(const boost::json::value& reply);
  static std::vector<HVPhotoModel> parsePhotoListWithArr(const boost::json::array& list);
};

}  // namespace hv
