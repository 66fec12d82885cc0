#pragma once
// A member's photo albums, 20 a page; the page advances after each successful reply.
#include "api/HVAlbumListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVAlbumListService {
 public:
  explicit HVAlbumListService(std::string userId);

  unsigned page = 1;
  std::string userId;

  std::shared_ptr<HVAlbumListModel> getAlbumListModelWithPage(unsigned newPage);
  std::shared_ptr<HVAlbumListModel> getAlbumListModel();
  boost::json::value requestAlbumListWithPage(unsigned requestPage);
  std::shared_ptr<HVAlbumListModel> albumListparseDataWith(const boost::json::value& reply);
  static std::vector<HVAlbumModel> parseAlbumListWithArr(const boost::json::array& list);
};

}  // namespace hv
