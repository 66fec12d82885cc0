/*
 * Places an avatar button, a name, a title and a small icon label in a band, and fills them from
 * one setLocation call. That call stores the place text first and then goes through
 * setPeopleCount, which shows the stored text and moves its label to the right edge. The avatar's
 * tap is passed on to a callback the owner may set.
 */
#include "live/ZVLiveShowVideoInfoViewStyle2.h"

#include "core/HVGlobal.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

ZVLiveShowVideoInfoViewStyle2::ZVLiveShowVideoInfoViewStyle2(const ui::Rect& frame) : ui::View(frame) {
  userIconButton_ = new ui::Button(ui::Rect{5, 5, 40, 40});
  // Half of the 40-point side, which with clipping makes the avatar a circle.
  userIconButton_->setCornerRadius(20);
  userIconButton_->setClipsToBounds(true);
  userIconButton_->setContentMode(ui::ContentMode::ScaleAspectFit);
  userIconButton_->addAction([this](ui::Control&) { userIconButtonClick(); }, ui::TouchUpInside);
  addSubview(userIconButton_);
  // The x of 150 is provisional; setPeopleCount works out the real one from the label's width.
  peopleLabel_ = new ZVSmallIconLabel(ui::Rect{150, 11, 100, 20}, ZVSkinColorWithKeyWord("video_detail_name_color"),
                                      {"video_detail_icon8@2x.png"});
  addSubview(peopleLabel_);
  userNameLabel_ = getLabelWithFrame({53, 10, 150, 18});
  userNameLabel_->setFont(ui::Font::systemFont(16));
  userNameLabel_->setTextColor(ZVSkinColorWithKeyWord("video_detail_name_color"));
  addSubview(userNameLabel_);
  titleLabel_ = getLabelWithFrame({53, 33, frame.width() - 55, 15});
  titleLabel_->setFont(ui::Font::systemFont(13));
  titleLabel_->setTextColor(ZVSkinColorWithKeyWord("video_detail_title_color"));
  addSubview(titleLabel_);
  setPeopleCount("0");
}

// Gives a default colour and font that the constructor then overrides, and leaves adding the label
// to the caller.
ui::Label* ZVLiveShowVideoInfoViewStyle2::getLabelWithFrame(const ui::Rect& frame) const {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(ZVSkinColorWithKeyWord("video_detail_chat_content"));
  label->setFont(ui::Font::systemFont(13));
  return label;
}

void ZVLiveShowVideoInfoViewStyle2::setLocation(const std::string& location, const std::string& userName,
                                                const std::string& title, const std::string& userIcon,
                                                const std::string& userCount) {
  // A blank place is replaced by a localized text. This has to come before setPeopleCount, which
  // reads location_.
  location_ = isEmpty(std::string_view(location)) ? HVLocalizedString("ZV_Stream_save_privacy") : location;
  userIconButton_->setBackgroundImageWithURL(userIcon, ui::StateNormal, bundleImageImageName("video_detail2_icon1@2x.png"));
  userNameLabel_->setText(userName);
  titleLabel_->setText(title);
  setPeopleCount(userCount);
}

void ZVLiveShowVideoInfoViewStyle2::setPeopleCount(const std::string&) {
  peopleLabel_->setText({location_});
  // Computed after the text is set, from the label's current width: in a band of 320 a label 80
  // wide starts at 220 and ends 20 points before the edge.
  peopleLabel_->setX(w() - 20 - peopleLabel_->w());
}

void ZVLiveShowVideoInfoViewStyle2::userIconButtonClick() {
  if (userIconBlock_) userIconBlock_();
}

}  // namespace hv
