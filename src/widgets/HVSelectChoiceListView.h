#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/View.h"

namespace hv {

// A drop-down menu of title rows, 40 points each, optionally with a normal and highlighted icon per row. A tap
// on a row hands its title to the callback and hides the menu. Rows are tagged 100 + index.
class HVSelectChoiceListView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 40;
  static constexpr int kFirstTag = 100;

  HVSelectChoiceListView(const ui::Rect& frame, std::vector<std::pair<std::string, std::string>> images,
                         std::vector<std::string> titles, int type, int maxNum);
  void setDidSelectChoiceListViewFinish(std::function<void(const std::string&)> finish) { finish_ = std::move(finish); }
  // Retitles a row; the favourite row's icon follows its title.
  void changeStateWithTag(int tag, const std::string& title);

 private:
  std::function<void(const std::string&)> finish_;
};

}  // namespace hv
