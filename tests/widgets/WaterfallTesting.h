#pragma once
#include <utility>

#include "platform/View.h"
#include "widgets/WFCollectionView.h"

namespace hvtest {

// The last placed item whose middle is on screen, with its index; {-1, nullptr} when none is.
inline std::pair<int, ui::View*> itemOnScreen(const hv::WFCollectionView& grid) {
  std::pair<int, ui::View*> found{-1, nullptr};
  for (const auto& [index, view] : grid.visibleViews()) {
    const double middle = view->frame().midY() - grid.contentOffset().y;
    if (middle > 0 && middle < grid.h()) found = {index, view};
  }
  return found;
}

}  // namespace hvtest
