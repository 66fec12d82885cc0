/*
 * Declares the grid and its tile cell. A pull at either end of the grid goes to one load method,
 * with the mode for a reload or for loading more, and the row count is taken from the one photo
 * list the component holds. The cell is a stack of child views that callers reach through getters.
 * As both data source and delegate, the component answers the grid's questions about count, cell
 * and height itself and receives its taps.
 */
#pragma once
// The photos of one album as a two-column grid of card tiles with title, age and reply count; a tap opens the
// preview of every loaded photo at the tapped one.
#include <memory>
#include <string>
#include <vector>

#include "api/HVPhotoListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/HVListLoader.h"
#include "widgets/HVSmallIconLabel.h"
#include "widgets/HVWaterFallView.h"

namespace hv {

class HVPhotoViewCell : public WFCollectionViewCell {
  Q_OBJECT

 public:
  explicit HVPhotoViewCell(const ui::Rect& frame);
  void setItems(const HVPhotoModel& photo, double colWidth);
  // Depends on the column width alone, not on the photo, so tiles in columns of equal width are
  // equally high: a column 150 wide gives 170.
  static double getHeightWithItems(const HVPhotoModel&, double colWidth) { return colWidth + 20; }
  // Up to 999 as is, then "999+".
  static std::string repliesText(const std::string& replies);
  ui::ImageView* imageView() const { return imageView_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* timeLabel() const { return timeLabel_; }
  HVSmallIconLabel* repliesLabel() const { return repliesLabel_; }

 private:
  ui::ImageView* backImageView_;
  ui::ImageView* imageView_;
  ui::ImageView* titleBgView_;
  ui::Label* titleLabel_;
  ui::View* bottomInforView_;
  ui::Label* timeLabel_;
  HVSmallIconLabel* repliesLabel_;
};

class HVPhotoListComponentView : public HVBaseComponentView,
                                 public HVPullRefreshViewDelegate,
                                 public WFCollectionViewDataSource,
                                 public WFCollectionViewDelegate {
  Q_OBJECT

 public:
  explicit HVPhotoListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadDateWithString(HVListLoadMode mode);

  HVWaterFallView* waterFallView() const { return waterFallView_; }
  // Refers to the live list, so later changes to it show through; copy it to keep a snapshot.
  const std::vector<HVPhotoModel>& photos() const { return tableDataArr_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  // Grid indexes run from 0 to one below this count and point straight into tableDataArr_; an
  // empty list gives 0.
  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(tableDataArr_.size()); }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override;
  double heightForRowAtIndex(WFCollectionView& grid, int index) override;
  void didSelectCell(WFCollectionView&, ui::View&, int index) override;

 private:
  HVWaterFallView* waterFallView_;
  std::vector<HVPhotoModel> tableDataArr_;
  std::unique_ptr<HVListLoader<HVPhotoListModel>> loader_;
};

}  // namespace hv
