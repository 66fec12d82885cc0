#pragma once
// One forecast: a live show announced for later.
#include <boost/json.hpp>

#include <string>

namespace hv {

struct ZVHeraldObjectModel {
  std::string forecastId, shareUrl, userId, userNickname, userIcon, userDescription, title, icon;
  std::string micDate;  // start, in milliseconds since 1970
  bool isFollow = false;
  std::string userSex;

  static ZVHeraldObjectModel fromEntry(const boost::json::object& entry);
};

}  // namespace hv
