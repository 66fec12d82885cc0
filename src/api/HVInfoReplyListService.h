#pragma once
// An article's comments, ten at a time.
#include "api/HVInfoReplyListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <string>

namespace hv {

class HVInfoReplyListService {
 public:
  // idType: "aid" for portal articles.
  HVInfoReplyListService(std::string id, std::string idType);

  unsigned page = 1;
  unsigned pageSize = 10;
  std::string Id;
  std::string idType;
  bool hasNext = false;

  std::shared_ptr<HVInfoReplyListModel> getInfoReplyListModelWithPage(unsigned newPage);
  // Nothing when the last reply said there is no further page (or none came yet).
  std::shared_ptr<HVInfoReplyListModel> getInfoReplyListModel();
  boost::json::value getInfoReplyListWithPage(unsigned requestPage);
  std::shared_ptr<HVInfoReplyListModel> parseInfoReplyListDateWith(const boost::json::value& reply);
};

}  // namespace hv
