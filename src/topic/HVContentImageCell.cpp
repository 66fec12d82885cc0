/*
 * Lays out and loads one picture of a post, with the row's height known as early as possible.
 * layoutFor looks for a picture in the item, then in the memory cache, and falls back on a kept
 * height or the placeholder. resetItem applies that layout and starts a load unless the item
 * brings its own picture. When a load reveals a height not known before, it is stored on the item
 * and heightKnown is told, so that the row can be laid out again.
 */
#include "topic/HVContentImageCell.h"

#include <algorithm>

#include "core/HVGlobal.h"
#include "core/MainThread.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/ImageCache.h"
#include "topic/HVTopicCellSupport.h"

namespace hv {

namespace {

// The shown size of a picture no wider than maxW, keeping its proportions.
ui::Size shownSize(const ui::Image& image, double maxW) {
  const auto size = image.size();
  if (size.width <= maxW) return size;
  // A picture of 600 by 400 in a width of 300 has the ratio 1.5 and is shown 300 by 200. The floor
  // of 1 keeps a picture without height from dividing by zero.
  const float ratio = static_cast<float>(size.width / std::max(size.height, 1.0));
  return {maxW, maxW / ratio};
}

}  // namespace

std::optional<ui::Image> HVContentImageCell::checkCacheImaheWithUrlString(const std::optional<std::string>& address) {
  if (!address) return std::nullopt;
  // Looked up under the same rewritten address that resetItem loads from; with the plain address
  // the two would not meet.
  return ui::ImageCache::shared().imageFromMemoryCache(HVxgsizeReplacingBySmall(address));
}

std::optional<ui::Image> HVContentImageCell::temporaryImage(const HVContentImageInfo& item) {
  // The pointer form of any_cast gives null for an empty value or another type instead of
  // throwing.
  if (const auto* image = std::any_cast<ui::Image>(&item.contentImage); image && !image->isNull()) return *image;
  return std::nullopt;
}

HVContentImageCell::Layout HVContentImageCell::layoutFor(HVContentImageInfo& item) {
  const double y = item.frameOrigin.y;
  // Centres the full width maxW: 300 on a screen of 320 starts at 10. A narrower picture starts at
  // the same x.
  const double x = (topicScreenWidth() - item.maxW) / 2;
  auto picture = temporaryImage(item);
  const bool temporary = picture.has_value();
  if (!picture) picture = checkCacheImaheWithUrlString(item.infor);
  if (picture) {
    const auto size = shownSize(*picture, item.maxW);
    // With a top margin of 8, a picture shown 200 high keeps 216. The height of an item's own
    // picture is not kept, so it is worked out afresh from that picture.
    if (!temporary) item.sizeHight = size.height + 2 * y;
    return {size.height + 2 * y, {x, y, size.width, size.height}};
  }
  if (item.sizeHight > 0) return {item.sizeHight, {x, y, item.maxW, item.sizeHight - 2 * y}};
  // The margins come off the 60 points, so a margin of 8 leaves a button of 44; a margin above 30
  // would make it negative without the clamp.
  return {kPlaceholderHeight, {x, y, item.maxW, std::max(0.0, kPlaceholderHeight - 2 * y)}};
}

// A size once known is the row's height; the cache is looked at only before.
double HVContentImageCell::getContentImageHightWithItem(HVContentImageInfo& item) {
  if (item.sizeHight > 0) return item.sizeHight;
  return layoutFor(item).height;
}

HVContentImageCell::HVContentImageCell(const std::string& reuseIdentifier,
                                       std::function<void(const HVContentImageInfo&)> heightKnown)
    : ui::TableViewCell(reuseIdentifier), heightKnown_(std::move(heightKnown)) {
  makeWhiteRow(*this);
  btn_ = new ui::Button(ui::Rect(8, 8, topicScreenWidth() - 16, 60));
  btn_->setClipsToBounds(true);
  btn_->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
  btn_->addAction([this](ui::Control&) { doPreviewBigImage(); }, ui::TouchUpInside);
  addSubview(btn_);
}

void HVContentImageCell::resetItem(std::shared_ptr<HVContentImageInfo> item) {
  item_ = std::move(item);
  btn_->cancelImageLoad();  // the row shown before must not land on this one
  if (!item_) return;
  const Layout layout = layoutFor(*item_);
  btn_->setFrame(layout.button);
  setH(layout.height);
  if (const auto picture = temporaryImage(*item_)) {
    btn_->setBackgroundImage(*picture);
    return;
  }
  // A failed load leaves the placeholder and no height, so the next showing tries again.
  std::weak_ptr<HVContentImageInfo> weakItem = item_;
  auto heightKnown = heightKnown_;
  btn_->setBackgroundImageWithURL(HVxgsizeReplacingBySmall(item_->infor), ui::StateNormal,
                                  ui::Image::named("fr_forum_add_new_img"),
                                  [weakItem, heightKnown](const ui::Image& image) {
                                    auto shown = weakItem.lock();
                                    // A height already known ends it here. This also stops a loop:
                                    // the reload asked for below fills the row and loads again,
                                    // and that second arrival finds the height set. The closure
                                    // holds the item weakly and not the cell, which may by then
                                    // show another item or be gone.
                                    if (!shown || image.isNull() || shown->sizeHight > 0) return;
                                    shown->sizeHight = shownSize(image, shown->maxW).height + 2 * shown->frameOrigin.y;
                                    // Never inside the filling of a cell.
                                    if (heightKnown) {
                                      MainThread::instance().post([weakItem, heightKnown] {
                                        if (auto item = weakItem.lock()) heightKnown(*item);
                                      });
                                    }
                                  });
}

void HVContentImageCell::doPreviewBigImage() {
  if (!item_ || !item_->Images || item_->Images->empty()) return;
  const auto& images = *item_->Images;
  const auto found = std::find(images.begin(), images.end(), item_->originalInfo.value_or(""));
  // An address not found in the list opens the preview at the first picture; one listed twice
  // opens at its first place.
  const int position = found == images.end() ? 0 : static_cast<int>(found - images.begin());
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(images, position);
}

}  // namespace hv
