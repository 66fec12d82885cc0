/*
 * Carries one announcement on top of the reply envelope; its fields are optional JSON, and the
 * service leaves them unset when the reply reports failure.
 */
#pragma once
// One forum announcement.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVAnnouncementModel : HVBaseModel {
  std::optional<boost::json::value> author;
  std::optional<boost::json::value> starttime;
  std::optional<boost::json::value> endtime;
  std::optional<boost::json::value> title;
  std::optional<boost::json::value> icon;
  std::optional<boost::json::value> infor;  // the announcement text
  std::optional<boost::json::value> type;
};

}  // namespace hv
