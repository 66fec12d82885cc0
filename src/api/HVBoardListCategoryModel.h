#pragma once
#include "api/HVBoardListTableItem.h"
#include "api/HVBoardListTwoTableItem.h"

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hv {

using HVBoardListRow = std::variant<HVBoardListTableItem, HVBoardListTwoTableItem>;

// One category section of a board list.
struct HVBoardListCategoryModel {
  std::string categoryName;
  std::vector<HVBoardListRow> boardListArr;
  std::optional<boost::json::value> categoryType;
  std::optional<boost::json::value> categoryId;

  // The section's name, type and id; its rows are left to the caller.
  static HVBoardListCategoryModel fromDic(const boost::json::value& category);
};

}  // namespace hv
