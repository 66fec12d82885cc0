#pragma once
#include <memory>
#include <vector>

#include "api/HVComponentModel.h"
#include "framework/HVBaseCustomViewController.h"
#include "widgets/HVPageScrollView.h"

namespace hv {

class HVSegmentedControl;

// A module shown as a strip of tabs, one per component, over a pager of the components' bodies built as the
// member moves. The module's style picks the strip's look: inside the bar, a card strip with an arrow mark, or
// a plain strip with a sliding line.
class HVSecondaryNavViewController : public HVBaseCustomViewController, public HVPageScrollViewDelegate {
 public:
  static constexpr double kStripHeight = 36;

  void loadView() override;
  ui::View* pageItemViewWithPositon(int position) override;
  void pageSelectedCurrentPosition(int position) override;

  HVPageScrollView* pageScroll() const { return pageScroll_; }
  HVSegmentedControl* segmentedControl() const { return segmentedControl_; }

 private:
  void loadSecondaryNav();
  void loadPageScroll(double offset);
  void segmentedControlChangedValue();

  HVPageScrollView* pageScroll_ = nullptr;
  HVSegmentedControl* segmentedControl_ = nullptr;
  std::vector<std::shared_ptr<HVComponentModel>> componentList_;
};

}  // namespace hv
