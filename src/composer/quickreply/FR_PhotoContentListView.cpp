#include "composer/quickreply/FR_PhotoContentListView.h"

#include <cmath>

namespace hv {

FR_PhotoContentListView::FR_PhotoContentListView(const std::vector<ui::PhotoAsset>& assets) {
  if (assets.empty()) return;
  setFrame({0, 0, widthFor(assets.size()), kHeight});
  const ui::Image background = ui::Image::named("fr_forum_new_chat_box3_bg").withScale(2);
  const ui::Size size = background.size();
  bgImageView_ = new ui::ImageView(bounds());
  bgImageView_->setImage(background.stretchable(std::floor(size.width / 2 + 5), std::floor(size.height / 2)));
  addSubview(bgImageView_);
  UpdateImagesWithNewArray(assets);
}

std::vector<FR_PhotoContentView*> FR_PhotoContentListView::items() const {
  std::vector<FR_PhotoContentView*> found;
  for (auto* view : subviews())
    if (auto* item = dynamic_cast<FR_PhotoContentView*>(view)) found.push_back(item);
  return found;
}

void FR_PhotoContentListView::removeItems() {
  for (auto* item : items()) {
    item->removeFromSuperview();
    item->deleteLater();
  }
}

void FR_PhotoContentListView::UpdateImagesWithNewArray(const std::vector<ui::PhotoAsset>& assets) {
  if (assets.empty()) {
    clearContent();
    return;
  }
  setHidden(false);
  removeItems();
  contentArray_ = assets;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    auto* item = new FR_PhotoContentView(this, assets[i]);
    item->setAlpha(1);
    item->setX(55.0 * static_cast<double>(i) + 5);
    addSubview(item);
  }
  setW(widthFor(assets.size()));
  if (bgImageView_) bgImageView_->setW(w());
}

void FR_PhotoContentListView::clearContent() {
  removeItems();
  contentArray_.reset();
  setW(0);
  setHidden(true);
}

void FR_PhotoContentListView::contentPhotoItemDoDelPhoto(FR_PhotoContentView& item) {
  if (!contentArray_ || contentArray_->empty()) return;
  for (std::size_t i = 0; i < contentArray_->size(); ++i) {
    if ((*contentArray_)[i] == item.asset()) {
      if (delegate) delegate->FR_PhotoContentListDidPreVieWithIndex(static_cast<int>(i));
      return;
    }
  }
}

}  // namespace hv
