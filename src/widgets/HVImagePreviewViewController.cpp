/*
 * Builds the gallery screen, supplies the pager with pages and carries out the bar's two actions.
 * loadView creates the views, and viewDidLoad then starts the pager, which calls back for page
 * views and reports the selected position. That position is kept in currentPosition_, which the
 * save and share actions use to find their address. A single tap inside a page comes back through
 * the preview delegate and dismisses the screen.
 */
#include "widgets/HVImagePreviewViewController.h"

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVShareHook.h"

namespace hv {

HVImagePreviewViewController::HVImagePreviewViewController(std::vector<std::string> imageUrlArray, int currentPosition)
    : imageUrlArray_(std::move(imageUrlArray)), currentPosition_(currentPosition) {}

void HVImagePreviewViewController::loadView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  auto* root = new ui::View(screen);
  root->setBackgroundColor(ui::Color::black());
  setView(root);
  const double height = screen.height();
  contentView_ = new ui::View(ui::Rect{0, 0, screen.width(), height});
  root->addSubview(contentView_);
  pageScrollView_ = new HVPageScrollView(contentView_->bounds());
  // Must be set before viewDidLoad selects a page, because the pager loads nothing without a
  // delegate.
  pageScrollView_->pageDelegate = this;
  contentView_->addSubview(pageScrollView_);

  // Joins the root after the content view, so it lies over the lowest 45 points of the pictures.
  auto* bar = new ui::View(ui::Rect{0, height - kBarHeight, screen.width(), kBarHeight});
  numberLabel_ = new ui::Label();
  numberLabel_->setFont(ui::Font::systemFont(14));
  numberLabel_->setTextColor(ui::Color::white());
  bar->addSubview(numberLabel_);
  auto addButton = [this, bar](double x, const char* image, int tag) {
    auto* button = new ui::Button(ui::Rect{x, 10, 25, 25});
    button->setImage(ui::Image::named(image), ui::StateNormal);
    button->setTag(tag);
    // The tag is captured by value because the action runs long after this helper has returned.
    button->addAction([this, tag](ui::Control&) { onclickButton(tag); }, ui::TouchUpInside);
    bar->addSubview(button);
  };
  addButton(10, "fr_forum_ico13_n", Share);
  // 35 is the button's width of 25 plus a margin of 10: on a screen 375 wide it spans 340 to 365.
  addButton(screen.width() - 35, "fr_forum_ico12_n", Save);
  root->addSubview(bar);
}

void HVImagePreviewViewController::viewDidLoad() {
  if (imageUrlArray_.empty()) return;
  // The count has to come first: setCurrentItem checks the index against it and would fall back to
  // page 0.
  pageScrollView_->pageCount = static_cast<int>(imageUrlArray_.size());
  pageScrollView_->setCurrentItem(currentPosition_);
}

void HVImagePreviewViewController::viewWillAppear(bool) { ui::Screen::main().setStatusBarHidden(true); }
void HVImagePreviewViewController::viewWillDisappear(bool) { ui::Screen::main().setStatusBarHidden(false); }

// The pager takes over the returned view and sets its x. A position outside the list still gets a
// page, just without a picture.
ui::View* HVImagePreviewViewController::pageItemViewWithPositon(int position) {
  auto* page = new HVImagePreviewView(contentView_->bounds());
  page->previewDelegate = this;
  if (position >= 0 && position < static_cast<int>(imageUrlArray_.size())) {
    page->setImageUrl(imageUrlArray_[static_cast<std::size_t>(position)]);
  }
  return page;
}

// Runs on the first load as well as after a swipe, so the label needs no other setup. Positions
// count from 0 and the text from 1: position 2 of 9 reads "3/9".
void HVImagePreviewViewController::pageSelectedCurrentPosition(int position) {
  currentPosition_ = position;
  numberLabel_->setW(100);
  numberLabel_->setText(std::to_string(position + 1) + "/" + std::to_string(imageUrlArray_.size()));
  // The size has to be settled before the origin, which centres the label by its measured width
  // and height.
  numberLabel_->sizeToFit();
  const double width = ui::Screen::main().bounds().width();
  numberLabel_->setOrigin({(width - numberLabel_->w()) / 2, (kBarHeight - numberLabel_->h()) / 2});
}

void HVImagePreviewViewController::onclickImageView() { dismissViewControllerAnimated(true); }

void HVImagePreviewViewController::onclickButton(int tag) {
  // Covers an empty list too, and saveCurrentImage relies on this check because it indexes the
  // list without one of its own.
  const bool hasCurrent = currentPosition_ >= 0 && currentPosition_ < static_cast<int>(imageUrlArray_.size());
  if (!hasCurrent) return;
  const std::string& address = imageUrlArray_[static_cast<std::size_t>(currentPosition_)];
  if (tag == Save) {
    saveCurrentImage();
  } else if (tag == Share) {
    // shared_from_this requires the controller to be owned by a shared_ptr. The small variant of
    // the address is shared, unlike the large one used for saving.
    HVSharePhoto(HVxgsizeReplacingBySmall(address), shared_from_this());
  }
}

// The large variant downloads off the main thread; any failure says "save_fail" and the loading box goes.
void HVImagePreviewViewController::saveCurrentImage() {
  auto& loading = HVAlertLoadingView::sharedInstance();
  loading.showLoadingView(HVLocalizedString("save_insave"));
  const std::string address = HVxgsizeReplacingByBig(imageUrlArray_[static_cast<std::size_t>(currentPosition_)]);
  // Captures nothing, so the callbacks can carry copies of it that do not depend on this
  // controller.
  auto finish = [](bool saved) {
    HVAlertLoadingView::sharedInstance().dismissAndAlert(HVLocalizedString(saved ? "save_success" : "save_fail"));
  };
  // Nothing of the gallery is needed afterwards, so the save ends even when the gallery has closed.
  ui::ImageCache::shared().load(
      address,
      [finish](const ui::Image& image) {
        if (image.isNull()) {
          finish(false);
          return;
        }
        // A download alone is not a success: the album must also hand back an asset, and an empty
        // optional ends in the failure text.
        ui::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(
            image, [finish](const std::optional<ui::PhotoAsset>& saved) { finish(saved.has_value()); });
      },
      ui::ImageDetail::Full);  // the album keeps every pixel
}

}  // namespace hv
