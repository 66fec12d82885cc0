#pragma once
#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

// An announcement row at the head of a board's topic list; a tap opens it by announceId.
struct HVAnnoModel {
  std::optional<std::string> announceId;
  std::optional<std::string> author;
  std::optional<std::string> startDate;
  std::string title;  // "【公告】" followed by the received title
  std::optional<std::string> redirect;

  static std::shared_ptr<HVAnnoModel> fromDic(const boost::json::value& element);
};

}  // namespace hv
