#pragma once
// A member's photo albums as a two-column grid of square covers with their titles; the member's own albums offer
// the upload screen in the top bar.
#include <memory>
#include <string>
#include <vector>

#include "api/HVAlbumListModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/HVListLoader.h"
#include "widgets/HVWaterFallView.h"

namespace hv {

class HVAlbumViewCell : public WFCollectionViewCell {
  Q_OBJECT

 public:
  explicit HVAlbumViewCell(const ui::Rect& frame);
  void setItems(const HVAlbumModel& album, double colWidth);
  // Square: as high as the column is wide.
  static double getHightWithItems(const HVAlbumModel&, double colWidth) { return colWidth; }
  ui::ImageView* imageView() const { return imageView_; }
  ui::Label* titleLabel() const { return titleLabel_; }

 private:
  ui::ImageView* imageView_;
  ui::ImageView* titleBgView_;
  ui::Label* titleLabel_;
};

class HVAlbumListComponentView : public HVBaseComponentView,
                                 public HVPullRefreshViewDelegate,
                                 public WFCollectionViewDataSource,
                                 public WFCollectionViewDelegate {
  Q_OBJECT

 public:
  explicit HVAlbumListComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;
  // Pushes the upload screen with every album loaded so far.
  void openUploadScreen();
  void loadDateWithString(HVListLoadMode mode);

  HVWaterFallView* waterFallView() const { return waterFallView_; }
  const std::vector<HVAlbumModel>& albums() const { return contentList_; }

  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDateWithString(HVListLoadMode::Reload); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDateWithString(HVListLoadMode::LoadMore); }
  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(contentList_.size()); }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override;
  double heightForRowAtIndex(WFCollectionView& grid, int index) override;
  void didSelectCell(WFCollectionView&, ui::View&, int index) override;

 private:
  bool ownAlbums() const;

  HVWaterFallView* waterFallView_;
  std::vector<HVAlbumModel> contentList_;
  std::string userId_;
  std::unique_ptr<HVListLoader<HVAlbumListModel>> loader_;
};

}  // namespace hv
