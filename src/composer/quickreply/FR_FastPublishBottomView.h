#pragma once
#include <string>
#include <vector>

#include "composer/quickreply/FR_FastPublishBottomItemView.h"
#include "composer/quickreply/FR_FastPublishToolView.h"

namespace hv {

// The more grid under the input bar: one item per code, in order, each in its slot; a code without an item
// leaves its slot empty.
class FR_FastPublishBottomView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 168;

  FR_FastPublishBottomView(const ui::Rect& frame, const std::vector<std::string>& codes);
  void doDelegateFunction(ui::Control& sender);
  std::vector<FR_FastPublishBottomItemView*> items() const;

  FR_FastPublishToolViewDelegate* delegate = nullptr;  // not owned
};

}  // namespace hv
