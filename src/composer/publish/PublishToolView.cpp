/*
 * Lays out the composer's bar and switches the emoticon pages beneath it. The emoticon button's
 * selected flag is the one state behind this: it decides whether the pages show, which delegate
 * call follows a tap and how far down the view takes touches. The @ button keeps no state and
 * passes its tap straight to the delegate.
 */
#include "composer/publish/PublishToolView.h"

#include "core/HVUserData.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"

namespace hv {

namespace {

ui::Button* PublishToolViewButton(const ui::Rect& frame, const char* normal, const char* highlighted) {
  auto* button = new ui::Button(frame);
  button->setImage(ui::Image::named(normal));
  button->setImage(ui::Image::named(highlighted), ui::StateHighlighted);
  return button;
}

}  // namespace

PublishToolView::PublishToolView(const ui::Rect& frame, ui::TextView* textView) : ui::View(frame) {
  const double width = ui::Screen::main().bounds().width();
  auto* bar = new ui::ImageView(ui::Rect{0, 0, width, kBarHeight});
  bar->setImage(ui::Image::named("fr_forum_new_chat_input_bar_bg.png"));
  bar->setUserInteractionEnabled(true);
  addSubview(bar);
  imageButton_ = PublishToolViewButton({10, 7, 28, 28}, "fr_forum_chat_ico1_n.png", "fr_forum_chat_ico1_h.png");
  imageButton_->setImage(ui::Image::named("fr_forum_chat_ico5_n.png"), ui::StateSelected);
  imageButton_->addAction([this](ui::Control&) { EmojiBtnClick(); }, ui::TouchUpInside);
  bar->addSubview(imageButton_);
  friendButton_ = PublishToolViewButton({50, 7, 28, 28}, "fr_forum_publish_at_n.png", "fr_forum_publish_at_h.png");
  friendButton_->addAction([this](ui::Control&) { AtButtonClick(); }, ui::TouchUpInside);
  // The setting is read once, here, so a later change to it does not reach a view already built.
  friendButton_->setHidden(!HVUserData::sharedInstance().userSettings().allowAt());
  bar->addSubview(friendButton_);
  EmojiView_ = new HV_EmojiView(ui::Rect{0, kBarHeight, width, kPagesHeight}, textView);
  EmojiView_->setHidden(true);
  addSubview(EmojiView_);
}

// A touch at y 100 is refused while the pages are down, being past 42, and taken while they are up
// if the frame reaches that far.
bool PublishToolView::pointInside(ui::Point point) {
  const double reach = imageButton_->isSelected() ? h() : kBarHeight;
  return ui::View::pointInside(point) && point.y < reach;
}

// Both the button and the pages are switched before the delegate is called, so a delegate that
// reads them back sees the new state. Without a delegate the pages still toggle.
void PublishToolView::EmojiBtnClick() {
  const bool was = imageButton_->isSelected();
  imageButton_->setSelected(!was);
  EmojiView_->setHidden(was);
  if (!delegate_) return;
  if (was) {
    delegate_->PublishToolViewEmojiViewHidden();
  } else {
    delegate_->PublishToolViewEmojiViewShow();
  }
}

void PublishToolView::AtButtonClick() {
  if (delegate_) delegate_->PublishToolViewAtFriend();
}

}  // namespace hv
