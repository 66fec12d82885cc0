#pragma once
// Which cell shows which row of a topic page, and under which reuse identifier.
#include <functional>
#include <optional>
#include <string>

#include "api/HVTopicRow.h"

namespace ui {
class TableView;
class TableViewCell;
}  // namespace ui

namespace hv {

struct HVTopicRowCellSetup {
  std::optional<std::string> style;       // the page's list style, kept by link cells
  std::optional<std::string> titleStyle;  // "noTitle" or none, for the main post's header
  // Told the model of a row whose height became known after its cell was filled (a picture, the ads).
  std::function<void(const void* model)> rowChanged;
};

// The row's cell, taken from the table when it holds a free one of its kind (a rating cell never is), else new;
// filled with the row. Without a table the cell is always new.
ui::TableViewCell* topicRowCell(ui::TableView* table, const HVTopicRow& row, const HVTopicRowCellSetup& setup);

}  // namespace hv
