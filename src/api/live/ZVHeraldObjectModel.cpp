/*
 * Copies one forecast entry of the live list reply into a plain struct, reading each field from
 * the key of the same name.
 */
#include "api/live/ZVHeraldObjectModel.h"

#include "api/live/ZVReading.h"

namespace hv {

ZVHeraldObjectModel ZVHeraldObjectModel::fromEntry(const boost::json::object& entry) {
  ZVHeraldObjectModel forecast;
  forecast.forecastId = zvText(entry, "forecastId");
  forecast.shareUrl = zvText(entry, "shareUrl");
  forecast.userId = zvText(entry, "userId");
  forecast.userNickname = zvText(entry, "userNickname");
  forecast.userIcon = zvText(entry, "userIcon");
  forecast.userDescription = zvText(entry, "userDescription");
  forecast.title = zvText(entry, "title");
  forecast.icon = zvText(entry, "icon");
  // Stays a text, the form NSTimeIntervalTimeCount takes to work out the seconds left until the
  // start.
  forecast.micDate = zvText(entry, "micDate");
  forecast.isFollow = zvFlag(entry, "isFollow");
  forecast.userSex = zvText(entry, "userSex");
  return forecast;
}

}  // namespace hv
