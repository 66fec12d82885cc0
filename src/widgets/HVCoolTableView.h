#pragma once
#include <optional>

#include "widgets/HVPullTableView.h"

namespace hv {

// The topic list's table. The zoom-in numbers are kept for the lists that may set them; nothing reads them yet.
class HVCoolTableView : public HVPullTableView {
 public:
  using HVPullTableView::HVPullTableView;

  std::optional<double> cellZoomXScaleFactor;
  std::optional<double> cellZoomYScaleFactor;
  std::optional<double> cellZoomXOffset;
  std::optional<double> cellZoomYOffset;
  std::optional<double> cellZoomInitialAlpha;
  std::optional<double> cellZoomAnimationDuration;
};

}  // namespace hv
