/*
 * Lays out thumbnails, and after them an optional voice clip, in 50-point slots with 5-point gaps
 * over a stretched background. Changes to the photos or the clip end in layoutItems, which sets
 * the width from what is held. Taps on a photo go to the delegate as an index; taps on the clip
 * are handled here through the shared audio helper, whose state changes bring the clip back to its
 * idle look. The clip's views are built once, with the first clip, and then hidden or shown.
 */
#include "composer/quickreply/FR_PhotoContentListView.h"

#include <cmath>

#include "composer/HVAudioHelper.h"
#include "composer/publish/PublishInk.h"

namespace hv {

FR_PhotoContentListView::FR_PhotoContentListView(const std::vector<ui::PhotoAsset>& assets) {
  setFrame({0, 0, widthFor(assets.size()), kHeight});
  const ui::Image background = ui::Image::named("fr_forum_new_chat_box3_bg").withScale(2);
  const ui::Size size = background.size();
  bgImageView_ = new ui::ImageView(bounds());
  bgImageView_->setImage(background.stretchable(std::floor(size.width / 2 + 5), std::floor(size.height / 2)));
  addSubview(bgImageView_);
  // Without photos contentArray_ stays an empty list and the strip starts hidden with width 0.
  if (assets.empty()) {
    layoutItems();
  } else {
    UpdateImagesWithNewArray(assets);
  }
}

FR_PhotoContentListView::~FR_PhotoContentListView() {
  // The observer is added together with clipView_, so without that view there is nothing to take
  // away. Left in place, it would call into a destroyed strip.
  if (clipView_) HVAudioHelper::sharedInstance().removeObserver(this);
}

std::vector<FR_PhotoContentView*> FR_PhotoContentListView::items() const {
  std::vector<FR_PhotoContentView*> found;
  // Found by type, which passes over the background and the clip among the subviews.
  for (auto* view : subviews())
    if (auto* item = dynamic_cast<FR_PhotoContentView*>(view)) found.push_back(item);
  return found;
}

void FR_PhotoContentListView::removeItems() {
  for (auto* item : items()) {
    item->removeFromSuperview();
    // Deletion waits for the event loop, so an item whose tap led here can finish its handler.
    item->deleteLater();
  }
}

void FR_PhotoContentListView::UpdateImagesWithNewArray(const std::vector<ui::PhotoAsset>& assets) {
  if (assets.empty()) {
    clearContent();
    return;
  }
  // layoutItems can hide the strip but does not show it again, so that happens here.
  setHidden(false);
  removeItems();
  contentArray_ = assets;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    auto* item = new FR_PhotoContentView(this, assets[i]);
    item->setAlpha(1);
    item->setX(55.0 * static_cast<double>(i) + 5);
    addSubview(item);
  }
  layoutItems();
}

void FR_PhotoContentListView::clearContent() {
  removeItems();
  contentArray_.reset();
  layoutItems();
}

// The clip sits after the photos; the strip is as wide as what it holds and hides with nothing in it.
void FR_PhotoContentListView::layoutItems() {
  const std::size_t photos = contentArray_ ? contentArray_->size() : 0;
  if (clipView_) {
    clipView_->setHidden(!clip_);
    clipView_->setX(55.0 * static_cast<double>(photos) + 5);
  }
  // Two photos and a clip fill three slots: 50 * 3 + 5 * 4 = 170 wide. The clip then starts at 55
  // * 2 + 5 = 115 and ends at 165, leaving the last gap.
  setW(holdsNothing() ? 0 : widthFor(photos + (clip_ ? 1 : 0)));
  bgImageView_->setW(w());
  if (holdsNothing()) setHidden(true);
}

// Removes nothing, whatever its name: it looks up the item's photo and asks the delegate for the
// preview at that index. The first equal photo counts.
void FR_PhotoContentListView::contentPhotoItemDoDelPhoto(FR_PhotoContentView& item) {
  if (!contentArray_ || contentArray_->empty()) return;
  for (std::size_t i = 0; i < contentArray_->size(); ++i) {
    if ((*contentArray_)[i] == item.asset()) {
      if (delegate) delegate->FR_PhotoContentListDidPreVieWithIndex(static_cast<int>(i));
      return;
    }
  }
}

void FR_PhotoContentListView::setClip(const std::optional<std::string>& path) {
  // Stopped before the path changes, so the old clip does not play on under a new one or after its
  // removal.
  if (clip_ && clipPlays()) HVAudioHelper::sharedInstance().stopPlaying();
  // An empty path counts as no clip.
  clip_ = path && !path->empty() ? path : std::nullopt;
  if (clip_ && !clipView_) buildClipView();
  if (clipView_) showClipIdle();
  layoutItems();
}

void FR_PhotoContentListView::buildClipView() {
  constexpr double side = FR_PhotoContentView::kSide;
  clipView_ = new ui::View(ui::Rect{0, 7, side, side});
  clipView_->setBackgroundColor(ui::Color::fromRGB255(242, 242, 242));
  clipView_->setCornerRadius(4);
  clipPlay_ = new ui::Button(ui::Rect{0, 0, side, side});
  clipPlay_->setImage(ui::Image::named("fr_forum_publish_voice_play.png"));
  clipPlay_->addAction([this](ui::Control&) { playOrStopClip(); }, ui::TouchUpInside);
  clipView_->addSubview(clipPlay_);
  clipWaves_ = new ui::ImageView(ui::Rect{(side - 20) / 2, (side - 20) / 2, 20, 20});
  clipWaves_->setAnimationImages(publishSpeakerFrames());
  clipWaves_->setAnimationDuration(1.0);
  clipWaves_->setUserInteractionEnabled(false);
  clipView_->addSubview(clipWaves_);
  // Over the play button's corner, so a tap there takes the clip out rather than playing it.
  clipRemove_ = new ui::Button(ui::Rect{side - 24, 0, 24, 24});
  clipRemove_->setImage(ui::Image::named("fr_forum_publish_voice_delete.png"));
  clipRemove_->addAction([this](ui::Control&) { removeClip(); }, ui::TouchUpInside);
  clipView_->addSubview(clipRemove_);
  addSubview(clipView_);
  HVAudioHelper::sharedInstance().addObserver(this, [this](const HVAudioStateModel& model) {
    // A clip that cannot be played ends the playing look as a stop does.
    if (model.state == 2 || model.state == 5) showClipIdle();
  });
}

void FR_PhotoContentListView::playOrStopClip() {
  if (!clip_) return;
  auto& audio = HVAudioHelper::sharedInstance();
  if (clipPlays()) {
    audio.stopPlaying();
    showClipIdle();
    return;
  }
  // The playing look first: a clip that fails at once takes it away again.
  clipWaves_->startAnimating();
  clipWaves_->setHidden(false);
  clipPlay_->setImage(ui::Image());
  audio.playWithPath(*clip_);
}

void FR_PhotoContentListView::showClipIdle() {
  clipWaves_->stopAnimating();
  clipWaves_->setHidden(true);
  clipPlay_->setImage(ui::Image::named("fr_forum_publish_voice_play.png"));
}

// The delegate hears of it after the layout, so it can place the strip by its new width. A clip
// taken away through setClip alone is not reported.
void FR_PhotoContentListView::removeClip() {
  setClip(std::nullopt);
  if (delegate) delegate->FR_PhotoContentListDidRemoveClip();
}

}  // namespace hv
