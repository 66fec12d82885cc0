/*
 * Gets a page of the live list in two steps, request and parse, which can also be used separately;
 * the combined call simply chains them.
 */
#pragma once
// The live list with its forecasts (code 42).
#include "api/live/ZVLiveVideoListModel.h"

#include <boost/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace hv {

class ZVLiveVideoListService {
 public:
  std::shared_ptr<ZVLiveVideoListModel> getLiveVideoListDataWithSkipVideoId(const std::optional<std::string>& skip,
                                                                            const std::string& limit);
  // Gives the reply map unparsed and blocks until it is there or the request has failed.
  boost::json::object requestLiveVideoListWithSkipVideoId(const std::optional<std::string>& skip,
                                                          const std::string& limit);
  static std::shared_ptr<ZVLiveVideoListModel> parseLiveVideoListWith(const boost::json::value& reply);
};

}  // namespace hv
