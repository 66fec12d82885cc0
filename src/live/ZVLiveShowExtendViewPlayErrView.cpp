/*
 * Stacks a translucent veil, an icon, a clear button over the icon and a line of text. The state
 * setters go through show, which swaps the icon and the text together, while hiding and showing
 * the whole view is left to its owner. The owner hands in a close callback, and a tap on the
 * button reaches it through buttonCall.
 */
#include "live/ZVLiveShowExtendViewPlayErrView.h"

#include "core/HVGlobal.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

ZVLiveShowExtendViewPlayErrView::ZVLiveShowExtendViewPlayErrView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  setUserInteractionEnabled(false);
  auto* veil = new ui::View(bounds());
  veil->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_error_bg_color").withAlpha(0.8));
  addSubview(veil);
  errIcon_ = new ui::ImageView(ui::Rect{0, 0, 70, 61});
  errIcon_->setImage(stretchableImageWithImage("video_detail_icon13@2x.png"));
  errIcon_->setCenter(bounds().center());
  addSubview(errIcon_);
  // Takes the icon's frame after it was centred, and is added after the icon so that it lies on
  // top and gets the tap.
  iconButton_ = new ui::Button(errIcon_->frame());
  iconButton_->setBackgroundColor(ui::Color::clear());
  iconButton_->addAction([this](ui::Control&) { buttonCall(); }, ui::TouchUpInside);
  addSubview(iconButton_);
  inforLabel_ = new ui::Label(ui::Rect{0, errIcon_->frame().maxY() + 30, frame.width(), 20});
  inforLabel_->setBackgroundColor(ui::Color::clear());
  inforLabel_->setFont(ui::Font::systemFont(14));
  inforLabel_->setTextAlignment(ui::TextAlignment::Center);
  inforLabel_->setTextColor(ZVSkinColorWithKeyWord("video_detail_title_color"));
  inforLabel_->setText(HVLocalizedString("ZV_LiveShowExtend_net_fail"));
  addSubview(inforLabel_);
}

void ZVLiveShowExtendViewPlayErrView::show(const char* icon, const char* text) {
  errIcon_->setImage(bundleImageImageName(icon));
  inforLabel_->setText(HVLocalizedString(text));
}

// Keeps the callback for later taps and sets a first icon and text, but leaves touches switched
// off.
void ZVLiveShowExtendViewPlayErrView::setErrInfoStateCloseAndBlock(std::function<void(int)> block) {
  closeBlock_ = std::move(block);
  show("video_detail_icon16@2x.png", "ZV_LiveShowExtend_show_end");
}

void ZVLiveShowExtendViewPlayErrView::setErrInfoStateHimNetErr() {
  show("video_detail_icon13@2x.png", "ZV_play_liveNetwork_error");
}

void ZVLiveShowExtendViewPlayErrView::setErrInfoStateDidEnd() {
  show("video_detail_icon16@2x.png", "ZV_play_live_completed");
  setUserInteractionEnabled(true);
}

// Calling an empty std::function would throw, so a tap without a callback does nothing. The
// argument is the same 0 for every tap.
void ZVLiveShowExtendViewPlayErrView::buttonCall() {
  if (closeBlock_) closeBlock_(0);
}

}  // namespace hv
