#pragma once
#include <memory>

#include "api/HVComponentModel.h"
#include "framework/HVKitViews.h"
#include "platform/View.h"

namespace hv {

// A view inside a custom page's layout block. Made with its model and no frame; the row frames it, then calls
// loadView, which builds the content from the bounds it has then.
class HVCustomBaseView : public ui::View {
  Q_OBJECT
 public:
  explicit HVCustomBaseView(std::shared_ptr<HVComponentModel> componentModel)
      : componentModel_(std::move(componentModel)) {}
  virtual void loadView() {}
  const std::shared_ptr<HVComponentModel>& componentModel() const { return componentModel_; }

 protected:
  // Opens an item as a configured component tapped anywhere would; a missing one opens nothing.
  static void route(const std::shared_ptr<HVComponentModel>& item);

 private:
  std::shared_ptr<HVComponentModel> componentModel_;
};

// One configured item as a tile, in the look its icon style names.
class HVCustomImageView : public HVCustomBaseView {
  Q_OBJECT
 public:
  using HVCustomBaseView::HVCustomBaseView;
  void loadView() override;
  static constexpr double kStripHeight = 20;
  static constexpr double kPlayBadge = 35;

 private:
  void loadTextImage(double width, double height);
  void loadOverlap(double width, double height, bool stripAtTop, bool video);
  void loadCircle(double width, double height);
  void loadText();
  ui::View* addImage(const ui::Rect& frame);
};

// The items of a news block as rows of a title beside an optional thumbnail.
class HVCustomListView : public HVCustomBaseView {
  Q_OBJECT
 public:
  static constexpr double kRowHeight = 81;
  static constexpr double kTitleHeight = 45;
  using HVCustomBaseView::HVCustomBaseView;
  void loadView() override;

 private:
  void addRow(int index, const HVComponentModel& item);
};

// The items of a slider block as the kit's picture banner.
class HVCustomSlideView : public HVCustomBaseView, public TSLSlideViewDelegate {
  Q_OBJECT
 public:
  using HVCustomBaseView::HVCustomBaseView;
  ~HVCustomSlideView() override;
  void loadView() override;
  void onClickSlideView(int index) override;
  TSLSlideViewInterface* slideView() const { return slideView_; }

 private:
  TSLSlideViewInterface* slideView_ = nullptr;
};

}  // namespace hv
