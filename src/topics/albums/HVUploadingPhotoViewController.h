#pragma once
// Up to five photos with one caption into one of the member's albums: the album chooser and caption in the
// first card, the chosen photos and an add button in the second; Send uploads them and files them in the album.
#include <memory>
#include <optional>
#include <vector>

#include "api/HVAlbumModel.h"
#include "api/HVBaseModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseCustomViewController.h"
#include "platform/ActionSheet.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "composer/photos/HVPhotoAlbumManger.h"

namespace hv {

// How a send went: the last reply, and what of the selection did not reach the album.
struct HVAlbumUpload {
  std::shared_ptr<HVBaseModel> reply;
  std::vector<std::size_t> unreadable;  // places in the selection, from 1, of photos that could not be read
  std::size_t sent = 0;                 // photos chosen
  std::size_t stored = 0;               // attachments the site gave an id
};

class HVUploadingPhotoViewController : public HVBaseCustomViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::TextViewDelegate,
                                       public ui::ActionSheetDelegate,
                                       public ui::AlertViewDelegate,
                                       public HVPhotoAlbumMangerDelegate {
 public:
  static constexpr int kMaxPhotos = 5;
  static constexpr double kMaxUploadWidth = 800;
  static constexpr double kJpegQuality = 0.4;
  static constexpr int kSuccessAlertTag = 1001;

  HVUploadingPhotoViewController();
  void setAlbumList(std::vector<HVAlbumModel> albums) { albumList_ = std::move(albums); }
  const std::vector<HVAlbumModel>& albumList() const { return albumList_; }

  void viewDidLoad() override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;

  // Send: validates on the main thread, then uploads on the shared queue.
  void uploadingWithObject();
  void addPhotoBtnClick();
  void SelectedImageButtonClick(int tag);
  void downListViewHidden(bool hide);
  void doTouchBlank();

  // Views the member sees, for tests and the tour.
  ui::Label* selectLab() const { return selectLab_; }
  ui::TextView* textView() const { return textView_; }
  ui::Label* wordLab() const { return wordLab_; }
  ui::Button* addBtn() const { return addBtn_; }
  ui::Label* addLab() const { return addLab_; }
  ui::View* backView2() const { return backView2_; }
  ui::View* imageBackView() const { return imageBackView_; }
  ui::TableView* albumTable() const { return albumTable_; }
  ui::View* downListView() const { return downListView_; }
  bool isSending() const { return sending_; }
  const std::vector<ui::PhotoAsset>& assets() const { return AssetArray_; }
  HVPhotoAlbumManger& photoAlbumManage() { return *photoAlbumManage_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(albumList_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void textViewDidChange(ui::TextView& textView) override;
  bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange, const std::string& text) override;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
  void selectPhotoComplete(const HVAssetArray& assets) override;
  void takingPhotoCompleteWithImage(const ui::Image&, const HVAssetArray& assets,
                                    const std::optional<std::string>&) override {
    selectPhotoComplete(assets);
  }

 protected:
  void loadComponent() override;

 private:
  void showMessage(const std::string& message, int tag = 0);
  void finishUpload(const HVAlbumUpload& done);

  std::vector<HVAlbumModel> albumList_;
  std::vector<ui::PhotoAsset> AssetArray_;
  std::unique_ptr<HVPhotoAlbumManger> photoAlbumManage_;
  std::optional<HVAlbumModel> currentAlbumModel_;
  bool downListViewHidden_ = true;
  bool sending_ = false;
  ui::View* backView1_ = nullptr;
  ui::View* backView2_ = nullptr;
  ui::ImageView* imageView2_ = nullptr;
  ui::Label* selectLab_ = nullptr;
  ui::TextView* textView_ = nullptr;
  ui::Label* wordLab_ = nullptr;
  ui::View* downListView_ = nullptr;
  ui::TableView* albumTable_ = nullptr;
  ui::View* imageBackView_ = nullptr;
  ui::Button* addBtn_ = nullptr;
  ui::Label* addLab_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
