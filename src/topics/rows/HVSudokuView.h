#pragma once
// A topic's pictures as square tiles inside a feed row; a tap opens the preview of all of them at that tile.
#include <string>
#include <vector>

#include "platform/View.h"

namespace hv {

class HVSudokuView : public ui::View {
  Q_OBJECT

 public:
  // The frame's height is replaced by the grid's.
  HVSudokuView(const ui::Rect& frame, std::vector<std::string> items);

  const std::vector<std::string>& imageList() const { return imageList_; }

 private:
  void loadImageViewWithItems(std::vector<std::string> items);
  void imageButtonCall(int index) const;

  std::vector<std::string> imageList_;
};

}  // namespace hv
