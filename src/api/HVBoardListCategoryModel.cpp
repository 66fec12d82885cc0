/*
 * Copies the id, name and type of one category object into a new section; id and type stay JSON
 * values, while the name becomes text.
 */
#include "api/HVBoardListCategoryModel.h"

#include "core/HVJson.h"

namespace hv {

HVBoardListCategoryModel HVBoardListCategoryModel::fromDic(const json::value& category) {
  HVBoardListCategoryModel section;
  section.categoryId = asSent(hv_getObjectForKey(category, "board_category_id"));
  section.categoryName = textOf(hv_getObjectForKey(category, "board_category_name"));
  section.categoryType = asSent(hv_getObjectForKey(category, "board_category_type"));
  return section;
}

}  // namespace hv
