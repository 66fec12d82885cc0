#pragma once
#include <string>
#include <vector>

#include "platform/ScrollView.h"

namespace ui {
class Button;
}

namespace hv {

class HVScrollSegmentViewDelegate {
 public:
  virtual ~HVScrollSegmentViewDelegate() = default;
  virtual void HVSegmentScrollViewSelectedAnimationMoveToIndex(int /*index*/) {}
};

// A tab strip of up to seven titles on a 320-point bar, with a small arrow under the selected title that follows
// its button when the strip shifts. A tap selects, shifts the strip so neighbours stay in reach and tells the
// delegate; a selection from code does not.
class HVScrollSegmentView : public ui::View, private ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kBarWidth = 320;
  static constexpr double kButtonHeight = 29;
  static constexpr double kArrowBand = 7;
  static constexpr int kFirstTag = 100;
  static constexpr double kMoveDuration = 0.3;

  HVScrollSegmentView(const ui::Rect& frame, const std::vector<std::string>& titles, bool isAllShow);

  void selectedAnimationMoveToIndex(int index);
  void setDelegate(HVScrollSegmentViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  bool isAllShow() const { return isAllShow_; }
  double tabWidth() const { return width_; }
  int selectedIndex() const { return selected_; }
  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::View* selectedTabView() const { return selectedTab_; }
  ui::View* arrow() const { return arrow_; }

 private:
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  double shiftedOffset(int index, double offset) const;
  void restyle(int index);

  bool isAllShow_ = false;
  int count_ = 0;
  double width_ = 0;
  int selected_ = -1;
  ui::ScrollView* scrollView_ = nullptr;
  ui::View* selectedTab_ = nullptr;
  ui::View* arrow_ = nullptr;
  std::vector<ui::Button*> buttons_;
  HVScrollSegmentViewDelegate* delegate_ = nullptr;
};

}  // namespace hv
