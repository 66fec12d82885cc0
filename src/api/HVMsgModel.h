#pragma once
// One private message.

#include "api/HVBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVMsgModel : HVBaseModel {
  std::optional<boost::json::value> pmid;
  std::optional<boost::json::value> plid;
  std::string fromUid;  // sender in a reply; the other user in the local table
  std::optional<boost::json::value> content;  // text, or the address of the image or voice file
  std::optional<boost::json::value> type;  // "text", "image" or "audio"
  std::optional<boost::json::value> time;
  std::optional<boost::json::value> avatar;
  std::int64_t source = 0;  // 0 own, 1 the other user
  std::int64_t status = 0;  // 0 read or sent, 1 unread or sending, 2 failed
  std::optional<std::string> tempTimeId;  // row key while sending
  bool isShowTime = false;
  double cellHeight = 0;
};

}  // namespace hv
