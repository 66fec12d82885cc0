#pragma once
#include <compare>

namespace ui {

// A row within a section of a table.
struct IndexPath {
  int section = 0;
  int row = 0;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace ui
