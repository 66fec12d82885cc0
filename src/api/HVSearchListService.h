#pragma once
// Topic search through the app-builder's search service, 20 results a page.
#include "api/HVSearchListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVSearchListService {
 public:
  bool hasNext = false;
  unsigned page = 1;

  // A new search: always page 1.
  std::shared_ptr<HVSearchListModel> getSearchListModelWithKeyWord(const std::string& keyword, unsigned newPage);
  // The next page when the last reply said there is one, else the same page again.
  std::shared_ptr<HVSearchListModel> getSearchListModelWithKeyWord(const std::string& keyword);
  boost::json::value getSearchListWithKeyword(const std::string& keyword, unsigned requestPage);
  std::shared_ptr<HVSearchListModel> parseDataWithDic(const boost::json::value& reply);
  static std::vector<HVSearchModel> parseSearchListWithArr(const boost::json::array& list);
};

}  // namespace hv
