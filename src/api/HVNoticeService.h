#pragma once
// One kind of notice ("post" replies, "at" mentions, "friend" notices), 20 a page.
#include "api/HVNoticeListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVNoticeService {
 public:
  explicit HVNoticeService(std::optional<std::string> type);

  unsigned page = 1;
  std::optional<std::string> type;
  bool hasNext = false;

  std::shared_ptr<HVNoticeListModel> getReplyNoticeListModelWithPage(unsigned newPage);
  // Nothing when the last reply said there is no further page (or none came yet).
  std::shared_ptr<HVNoticeListModel> getReplyNoticeListModel();
  boost::json::value getReplyNoticeWithPage(unsigned requestPage);
  std::shared_ptr<HVNoticeListModel> parseDataWithDic(const boost::json::value& reply);
  static std::vector<HVReplyNoticeModel> parseReplyNoticeListWithArr(const boost::json::array& list);
  static std::vector<HVFriendNoticeModel> parseFriendNoticeListWithArr(const boost::json::array& list);
};

}  // namespace hv
