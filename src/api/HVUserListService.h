#pragma once
// Pages through lists of users (all, followed, followers, recommended, friends) and through
// the friends that can be mentioned with "@". The page advances after each successful reply.
#include "api/HVUserListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class HVUserListService {
 public:
  // type: "all", "follow", "followed", "recommend", "friend"; orderBy: "dateline", "distance".
  HVUserListService(std::optional<std::string> userId, std::optional<std::string> type,
                    std::optional<std::string> orderBy);

  int page = 1;
  std::optional<std::string> userId;
  std::optional<std::string> type;
  std::optional<std::string> orderBy;

  std::shared_ptr<HVUserListModel> getUserListModel();
  std::shared_ptr<HVUserListModel> getUserListWithPage(int newPage);
  std::shared_ptr<HVUserListModel> getAtListModel();
  // Always page 1, whatever is passed.
  std::shared_ptr<HVUserListModel> getAtListModelWithPage(int unused);

  boost::json::value requestUserListWithPage(int requestPage);
  boost::json::value requestAtListWithPage(int requestPage);
  std::shared_ptr<HVUserListModel> parseUserListDataWithDic(const boost::json::value& reply);
  std::shared_ptr<HVUserListModel> parseAtListDataWithDic(const boost::json::value& reply);
  static std::vector<HVUserModel> parseUserListWithArr(const boost::json::array& list);
  static std::vector<HVAtUserModel> parseAtListWithArr(const boost::json::array& list);
};

}  // namespace hv
