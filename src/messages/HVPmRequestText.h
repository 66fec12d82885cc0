#pragma once
// The JSON texts the message centre sends: conversation requests (code 117), sends and deletes (code 63).
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "api/HVMsgModel.h"

namespace hv {

class HVPmRequestText {
 public:
  // A cached partner: its message count and newest received time, as the table gives them.
  struct Cached {
    std::string count;
    std::string time;
  };
  // One conversation asked for. Without a cached partner both "cacheCount" and the anchor are the number 0.
  static boost::json::object entry(const std::string& fromUid, const std::optional<boost::json::value>& plid,
                                   const std::optional<boost::json::value>& pmid, const std::optional<Cached>& cached,
                                   const char* anchorKey, const std::optional<std::string>& anchor);
  static std::string pmlist(std::vector<boost::json::object> entries);
  // Text travels percent-escaped; pictures and voice as their addresses.
  static std::string send(const HVMsgModel& msg);
  static std::string deleteConversation(const std::string& plid);
};

}  // namespace hv
