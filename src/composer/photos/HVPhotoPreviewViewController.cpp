/*
 * Pages through photos at full size and lets each be checked in or out of the picker's working
 * selection. loadView builds the bars and the pager; after that the pager asks for page views and
 * reports the current page, which is the one the check button acts on. The selection itself lives
 * in the picker, so the tick and the count are read back from it. Done hands over to the picker,
 * while back just pops the page.
 */
#include "composer/photos/HVPhotoPreviewViewController.h"

#include <QPointer>

#include "composer/photos/HVPhotoPageBars.h"
#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "widgets/HVImagePreviewView.h"

namespace hv {

// The position is taken unchecked here; loadView replaces one outside the list.
HVPhotoPreviewViewController::HVPhotoPreviewViewController(std::vector<ui::PhotoAsset> assets, int position,
                                                           HVPhotoAlbumManger* picker)
    : assets_(std::move(assets)), currentPosition_(position), picker_(picker) {}

ui::Button* HVPhotoPreviewViewController::button(const ui::Rect& frame, int tag, ui::View* bar) {
  auto* b = new ui::Button(frame);
  b->setTag(tag);
  // The tag is captured by value, so each button sends its own number to onclick.
  b->addTarget(nullptr, [this, tag](ui::Control&) { onclick(tag); }, ui::TouchUpInside);
  bar->addSubview(b);
  return b;
}

void HVPhotoPreviewViewController::loadView() {
  HVBaseViewController::loadView();
  const ui::Rect screen = ui::Screen::main().bounds();
  // C is the height left between the bars: 568 - 64 - 45 = 459 on a screen 568 high.
  const double W = screen.width(), H = screen.height(), C = H - kPhotoTopBar - kPhotoBottomBar;
  auto* topBar = new ui::View(ui::Rect{0, 0, W, kPhotoTopBar});
  topBar->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  auto* back = button({0, kPhotoStatusBar, 44, 44}, BackButton, topBar);
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_n"));
  back->setImage(ui::Image::named("fr_forum_top_bar_button1_h"), ui::StateHighlighted);
  back->setBackButton(true);
  numberLabel_ = new ui::Label(ui::Rect{54, kPhotoTopBar - 44, W, 44});
  numberLabel_->setFont(ui::Font::systemFont(14));
  numberLabel_->setTextColor(ui::Color::white());
  topBar->addSubview(numberLabel_);

  auto* content = new ui::View(ui::Rect{0, kPhotoTopBar, W, C});
  content->setBackgroundColor(ui::Color::black());
  pageScrollView_ = new HVPageScrollView(content->bounds());
  pageScrollView_->pageDelegate = this;
  content->addSubview(pageScrollView_);

  auto* bottomBar = new ui::View(ui::Rect{0, H - kPhotoBottomBar, W, kPhotoBottomBar});
  bottomBar->setContentsImage(ui::Image::named("fr_forum_camera_bottom_bg"));
  // This is the check button in spite of its name: its selected state means that the current photo
  // is in the picker's selection.
  delButton_ = button({7, 7, 30, 30}, CheckButton, bottomBar);
  delButton_->setImage(ui::Image::named("fr_forum_camera_icon6_n"));
  delButton_->setImage(ui::Image::named("fr_forum_camera_icon6_h"), ui::StateSelected);
  auto* done = button({W - 45, 0, 45, 45}, DoneButton, bottomBar);
  done->setTitle(HVLocalizedString("photo_album_bottombar_done"));
  done->setTitleColor(ui::Color::white());
  done->titleLabel()->setFont(ui::Font::systemFont(16));
  numberButton_ = new ui::Button(ui::Rect{W - 65, 15, 15, 15});
  numberButton_->setBackgroundImage(ui::Image::named("fr_forum_camera_number_bg"));
  numberButton_->titleLabel()->setFont(ui::Font::systemFont(12));
  numberButton_->setTitleColor(ui::Color::white());
  // The badge just shows the count and takes no touches.
  numberButton_->setUserInteractionEnabled(false);
  bottomBar->addSubview(numberButton_);
  for (ui::View* v : std::initializer_list<ui::View*>{topBar, content, bottomBar}) view()->addSubview(v);

  updateBadge(false);
  // The count goes in before the pager is moved to its start page.
  pageScrollView_->pageCount = static_cast<int>(assets_.size());
  // A position outside the list falls back to the first photo: 7 in a list of 5 starts at 0.
  const int start = currentPosition_ >= 0 && currentPosition_ < static_cast<int>(assets_.size()) ? currentPosition_ : 0;
  // Called directly, so the number and tick are set without relying on the pager to report the
  // start page.
  pageSelectedCurrentPosition(start);
  pageScrollView_->setCurrentItem(start);
}

// Each page decodes its picture off the main thread; a page released meanwhile takes nothing.
ui::View* HVPhotoPreviewViewController::pageItemViewWithPositon(int position) {
  auto* page = new HVImagePreviewView(pageScrollView_->bounds());
  page->setBackgroundColor(ui::Color::black());
  // A position outside the list gets a plain black page, so the pager still receives a view.
  if (position < 0 || position >= static_cast<int>(assets_.size())) return page;
  QPointer<HVImagePreviewView> target(page);
  ui::PhotoLibrary::shared().loadFullScreenImage(assets_[static_cast<std::size_t>(position)],
                                                 [target](const ui::Image& image) {
                                                   if (target && !image.isNull()) target->setImage(image);
                                                 });
  return page;
}

// Positions count from 0 and the label from 1, so position 12 of 14 photos reads "13/14". The tick
// is off when the picker is gone or the position is outside the list.
void HVPhotoPreviewViewController::pageSelectedCurrentPosition(int position) {
  currentPosition_ = position;
  const auto* picker = picker_.get();
  const bool inRange = position >= 0 && position < static_cast<int>(assets_.size());
  delButton_->setSelected(picker && inRange && picker->isHaveAsset(assets_[static_cast<std::size_t>(position)]));
  numberLabel_->setText(std::to_string(position + 1) + "/" + std::to_string(assets_.size()));
}

// Reads tick and count again from the picker without a bounce, for when the selection changed
// outside this page.
void HVPhotoPreviewViewController::showSelection() {
  pageSelectedCurrentPosition(currentPosition_);
  updateBadge(false);
}

void HVPhotoPreviewViewController::updateBadge(bool bounce) {
  const auto* picker = picker_.get();
  const auto& temp = picker ? picker->tempSelectedAssets() : nullptr;
  // The picker may be gone or its list null; both show as 0.
  numberButton_->setTitle(std::to_string(temp ? temp->size() : 0));
  // Tag 1 marks a bounce in progress. The count still updates, but a second bounce must not start:
  // it would take a half-grown frame as its resting place and leave the badge there.
  if (!bounce || numberButton_->tag() == 1) return;
  numberButton_->setTag(1);
  const ui::Rect rest = numberButton_->frame();
  QPointer<ui::Button> badge(numberButton_);
  // Growing from 15 to 21 while moving 3 up and left keeps the centre still. The badge is held
  // weakly because it may be deleted while the animation runs.
  ui::Animation::animateWithDuration(
      0.2, [badge, rest] { if (badge) badge->setFrame({rest.x() - 3, rest.y() - 3, 21, 21}); },
      [badge, rest](bool) {
        // Shrinking starts when growing ends, and the tag is cleared only after that, so the
        // bounce blocks another for both 0.2 steps.
        ui::Animation::animateWithDuration(
            0.2, [badge, rest] { if (badge) badge->setFrame(rest); },
            [badge](bool) { if (badge) badge->setTag(0); });
      });
}

void HVPhotoPreviewViewController::onclick(int tag) {
  auto* picker = picker_.get();
  switch (tag) {
    case CheckButton: {
      if (!picker || currentPosition_ < 0 || currentPosition_ >= static_cast<int>(assets_.size())) return;
      const auto& asset = assets_[static_cast<std::size_t>(currentPosition_)];
      // The picker decides whether the photo is in, not the button's look. If it refuses an added
      // photo, the handler returns early: tick and count stay, and nothing bounces.
      if (picker->isHaveAsset(asset)) {
        picker->removeAssetFromSelectedAssets(asset);
        delButton_->setSelected(false);
      } else if (picker->addAssetToSelectedAssets(asset)) {
        delButton_->setSelected(true);
      } else {
        return;
      }
      updateBadge(true);
      break;
    }
    case DoneButton:
      if (picker) picker->finishSelection();
      break;
    case BackButton:
      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
      break;
    default:
      break;
  }
}

}  // namespace hv
