/*
 * Lays out thumbnails of the chosen photos in rows, with the add button in the slot after the last
 * one, and reports when the strip's height changes. A tap on the add button opens a sheet whose
 * choice starts the picker with the current selection, and the picker answers through
 * selectPhotoComplete. Each new selection, also the one given at construction, goes through
 * loadItemsWithObjects, which rebuilds the thumbnails and has RefreshPosition place them.
 * Thumbnails are never changed singly, so the index in a tap handler stays right.
 */
#include "composer/publish/PublishImageView.h"

#include "composer/publish/PublishInk.h"
#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"

namespace hv {

PublishImageItemView::PublishImageItemView(const ui::PhotoAsset& asset, std::function<void()> tapped)
    : ui::View(ui::Rect{0, 0, 55, 66}) {
  imageView_ = new ui::ImageView(ui::Rect{0, 8, 50, 50});
  imageView_->setBackgroundColor(ui::Color::fromRGB255(204, 204, 204));
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  addSubview(imageView_);
  // Covers the whole 55 by 66 item above the picture, so taps just beside the 50-point picture
  // count too.
  auto* button = new ui::Button(bounds());
  button->addAction([tapped = std::move(tapped)](ui::Control&) { tapped(); }, ui::TouchUpInside);
  addSubview(button);
  ticket_ = ui::PhotoLibrary::shared().loadThumbnail(asset, [this](const ui::Image& image) {
    // Zero marks the load as finished, leaving the destructor nothing to cancel.
    ticket_ = 0;
    imageView_->setImage(image);
  });
}

PublishImageItemView::~PublishImageItemView() {
  // The load's callback captures this, so a pending load must not outlive the item.
  if (ticket_) ui::PhotoLibrary::shared().cancelLoad(ticket_);
}

PublishImageView::PublishImageView(const ui::Rect& frame, const std::vector<ui::PhotoAsset>& items,
                                   ui::ViewController* taget, std::function<void(double, double)> heightChanged)
    : ui::ImageView(frame),
      taget_(taget),
      heightChanged_(std::move(heightChanged)),
      photoAlbumManage_(taget, this, kMaximum) {
  setUserInteractionEnabled(true);
  setBackgroundColor(ui::Color::white());
  addButton_ = new ui::Button(ui::Rect{10, 8, 50, 50});
  addButton_->setBackgroundImage(ui::Image::named("fr_forum_publish_addition_picture_bg_n.png"));
  addButton_->setBackgroundImage(ui::Image::named("fr_forum_publish_addition_picture_bg_h.png"),
                                 ui::StateHighlighted);
  addButton_->addAction([this](ui::Control&) { addPhotosButtonClick(); }, ui::TouchUpInside);
  addSubview(addButton_);
  inforLabel_ = new ui::Label(ui::Rect{81, 0, 80, kEmptyHeight});
  inforLabel_->setText("添加照片");
  inforLabel_->setTextColor(publishInkColor());
  inforLabel_->setFont(ui::Font::systemFont(16));
  addSubview(inforLabel_);
  // RefreshPosition only ever shows the label, so it is hidden here. heightChanged can run inside
  // this call, before the caller holds the new view's pointer.
  if (!items.empty()) {
    loadItemsWithObjects(items);
    inforLabel_->setHidden(true);
  }
}

// Six steps of 58 from x = 10 put the last picture at 300 to 350, too wide for 320 points; five
// end at 292.
int PublishImageView::perRow() { return ui::Screen::main().bounds().width() > 320 ? 6 : 5; }

void PublishImageView::addPhotosButtonClick() {
  if (!taget_) return;
  const std::string camera = HVLocalizedString("fast_publish_sheet_camera");
  auto* sheet = new ui::ActionSheet("", this, HVLocalizedString("HV_AlertCancelButtonTitle"), "",
                                    {camera, HVLocalizedString("fast_publish_sheet_image")});
  sheet->showInView(taget_->view());
}

void PublishImageView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  // Cancel has already returned, so any title other than the camera's means the album.
  const bool camera = sheet.buttonTitleAtIndex(buttonIndex) == HVLocalizedString("fast_publish_sheet_camera");
  SelectedImageButtonClick(camera ? Camera : Album);
}

void PublishImageView::SelectedImageButtonClick(int source) {
  inforLabel_->setHidden(true);
  if (source == Album) photoAlbumManage_.startSelectorWithSelectedAssets(assetArray_);
  if (source == Camera) photoAlbumManage_.startSelectorWithType(HVPhotoAlbumManger::CameraToRoll, assetArray_);
}

void PublishImageView::selectPhotoComplete(const HVAssetArray& assets) {
  // A null array counts as an empty selection and clears the strip.
  loadItemsWithObjects(assets ? *assets : std::vector<ui::PhotoAsset>{});
}

void PublishImageView::loadItemsWithObjects(const std::vector<ui::PhotoAsset>& assets) {
  // The picker keeps this array as its committed selection and empties it in place on the next commit.
  assetArray_ = std::make_shared<std::vector<ui::PhotoAsset>>(assets);
  for (auto* item : imagesArr_) delete item;
  imagesArr_.clear();
  for (std::size_t i = 0; i < assets.size(); ++i) {
    auto* item = new PublishImageItemView(assets[i], [this, i] { photoAlbumManage_.startPreview(static_cast<int>(i)); });
    addSubview(item);
    imagesArr_.push_back(item);
  }
  RefreshPosition();
}

void PublishImageView::RefreshPosition() {
  const int n = static_cast<int>(imagesArr_.size()), row = perRow();
  const double old = h();
  // The add button takes a slot too, hence the extra row when a row is full: with 6 per row, 5
  // photos give 66 and 6 give 124.
  const double height = n == 0 ? kEmptyHeight : (n / row + 1) * kStep + 8;
  if (n == 0) inforLabel_->setHidden(false);
  ui::Animation::animateWithDuration(0.4, [this, n, row] {
    // Items sit 8 points higher than the button because their picture is already inset by 8.
    for (int i = 0; i < n; ++i) imagesArr_[static_cast<std::size_t>(i)]->setOrigin({(i % row) * kStep + 10, (i / row) * kStep});
    addButton_->setOrigin({(n % row) * kStep + 10, (n / row) * kStep + 8});
  });
  setH(height);
  if (heightChanged_ && height != old) heightChanged_(old, height);
}

}  // namespace hv
