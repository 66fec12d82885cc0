#pragma once
// Topics (type 2) or users (any other type) near the device's last known position, 20 a page.
#include "api/HVSurroundListModel.h"

#include <boost/json.hpp>

#include <memory>

namespace hv {

class HVSurroundListService {
 public:
  explicit HVSurroundListService(int type);

  bool hasNext = false;
  int type;
  unsigned page = 1;

  // A reload: always page 1.
  std::shared_ptr<HVSurroundListModel> getSurroundListModelWithPage(unsigned newPage);
  // The next page when the last reply said there is one, else the same page again.
  std::shared_ptr<HVSurroundListModel> getSurroundListModel();
  boost::json::value getSurroundistWithPage(unsigned requestPage);
  std::shared_ptr<HVSurroundListModel> parseDataWithDic(const boost::json::value& reply);
  void parseSurroundListWithArr(const boost::json::array& list, HVSurroundListModel& model) const;
};

}  // namespace hv
