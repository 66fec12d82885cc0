#pragma once
#include "api/HVBaseModel.h"
#include "api/HVShareMode.h"
#include "api/HVTopicRow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// One page of a topic: its rows in display order and the page's facts.
class HVTopicContentModel : public HVBaseModel {
 public:
  HVShareMode shareMode;  // as the page was loaded; later loads do not change it
  std::optional<std::string> forumName;
  std::optional<std::string> boardId;
  std::optional<std::string> forumTopicUrl;
  std::int64_t page = 0;
  std::int64_t pageCount = 0;
  std::vector<HVTopicRow> cellListArr;
  bool isFavourites = false;
  std::string replies;  // page 1 only
  std::int64_t recommendAdd = 0;
  bool isHasRecommendAdd = false;
  bool hasSupport = false;
};

}  // namespace hv
