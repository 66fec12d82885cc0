/*
 * One controller is data source and delegate for two lists at once: the grid counts its cells from
 * assets_ and the table counts its rows from groups_. Because both counts are read live from the
 * vectors, a vector and its view have to be kept in step. Taps on photos arrive through the grid
 * delegate, taps on groups through the table delegate, and button actions reach onclick as a Tag
 * number.
 */
#pragma once
// The album grid the picker pushes: one group's photos in three columns (the camera roll first), a group list
// that slides up, and the working selection edited by taps within the picker's maximum.
#include <optional>
#include <vector>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "framework/HVBaseViewController.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "widgets/HVWaterFallView.h"

namespace hv {

class HVPhotoAlbumViewController : public HVBaseViewController,
                                   public WFCollectionViewDataSource,
                                   public WFCollectionViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public HVPhotoSelectionPage {
 public:
  // Numbers for onclick. The preview page has a Tag enum of its own where 1 and 3 stand for other
  // buttons, so a value from one page must not be passed to the other.
  enum Tag { GroupButton = 1, DoneButton = 2, DimmingButton = 3, PreviewButton = 4, BackButton = 5 };
  static constexpr double kGroupListTop = 100;

  explicit HVPhotoAlbumViewController(HVPhotoAlbumManger* picker);

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void showSelection() override;

  int numberOfRowsInCollectionView(WFCollectionView&) override { return static_cast<int>(assets_.size()); }
  ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) override;
  // Cells are square: the height asked for is the column width, so a column 104 wide gives cells
  // 104 high.
  double heightForRowAtIndex(WFCollectionView& grid, int) override { return grid.colWidth(); }
  void didSelectCell(WFCollectionView& grid, ui::View& cell, int index) override;
  void didLongSelectCell(WFCollectionView& grid, ui::View& cell, int index) override;

  // The section number is ignored, so the whole group list belongs to a single section.
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(groups_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void onclick(int tag);

  HVWaterFallView* waterFallView() const { return waterFallView_; }
  ui::TableView* groupTableView() const { return groupTableView_; }
  ui::Button* numberButton() const { return numberButton_; }
  ui::Button* previewButton() const { return previewButton_; }
  ui::Button* doneButton() const { return doneButton_; }
  ui::Label* footerLabel() const { return footerLabel_; }
  const std::vector<ui::PhotoAsset>& assets() const { return assets_; }
  const std::vector<ui::PhotoGroup>& groups() const { return groups_; }
  bool isGroupListShown() const;

 private:
  ui::Button* barButton(const ui::Rect& frame, int tag, const char* titleKey, ui::View* bar);
  void loadCurrentGroup();
  void groupStep();
  void photoStep();
  void updateBadge();
  void toggleGroupList();
  void hideGroupList();
  bool isPickingOne() const;

  HVPhotoAlbumMangerRef picker_;
  std::vector<ui::PhotoGroup> groups_;
  std::vector<ui::PhotoAsset> assets_;
  // Both groups start empty, so code that reads them has to test for a value first.
  std::optional<ui::PhotoGroup> defaultAssetsGroup_;
  std::optional<ui::PhotoGroup> currentAssetsGroup_;
  bool isInitPhotoAlbum_ = true;
  double currentContentOffset_ = 0;
  double contentHeight_ = 0;
  // The widget pointers start null, and the accessors above return null until they are assigned.
  HVWaterFallView* waterFallView_ = nullptr;
  ui::TableView* groupTableView_ = nullptr;
  ui::Button* groupsBackgroundView_ = nullptr;
  ui::Button* numberButton_ = nullptr;
  ui::Button* previewButton_ = nullptr;
  ui::Button* doneButton_ = nullptr;
  ui::Label* footerLabel_ = nullptr;
};

}  // namespace hv
