/*
 * Builds the row's views once and refills them for each notice, as table cells are reused.
 * setItems() keeps a copy of the notice, and the tap handlers read that copy when the tap happens,
 * so a reused cell reports the notice it shows now. What a tap leads to is left to the delegate's
 * two callbacks.
 */
#include "messages/HVFriendNoticeCell.h"

#include "messages/HVMessageViewHelpers.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "topics/rows/HVRowSettings.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

HVFriendNoticeCell::HVFriendNoticeCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, kHeight});
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3.png")));
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  headImageView_ = new ui::ImageView({8, 8, 50, 50});
  headImageView_->setCornerRadius(5);
  headImageView_->setClipsToBounds(true);
  headImageView_->setUserInteractionEnabled(true);
  // A callback the list has not set is empty, and calling an empty std::function would throw,
  // hence the test.
  new ui::TapGestureRecognizer(headImageView_, [this](ui::GestureRecognizer&) {
    if (delegate_.gotoUserInfo) delegate_.gotoUserInfo(friendNoticeModel_);
  });
  // The text has 66 points to its left and 68 to its right: on a screen 320 wide it is 186 wide
  // and ends at 252, just where the button starts.
  titleLabel_ = new ui::Label({66, 8, width - 134, 25});
  titleLabel_->setFont(ui::Font::systemFont(16));
  titleLabel_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  descLabel_ = new ui::Label({66, 33, width - 134, 25});
  descLabel_->setFont(ui::Font::systemFont(14));
  descLabel_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  button_ = new ui::Button({width - 68, 15.5, 60, 35});
  const auto background = stretchableImageWithImage("fr_forum_detail_button1_n.png");
  button_->setBackgroundImage(background);
  // The same picture for the pressed state, so the background does not change under a finger.
  button_->setBackgroundImage(background, ui::StateHighlighted);
  button_->titleLabel()->setFont(ui::Font::systemFont(14));
  button_->setTitleColor(ui::Color::skin("fr_forum_text6_normal_color"));
  button_->addAction(
      [this](ui::Control&) {
        if (delegate_.gotoDetail) delegate_.gotoDetail(friendNoticeModel_);
      },
      ui::TouchUpInside);
  // Stays hidden until setItems() finds an action to offer.
  button_->setHidden(true);
  const double line = hairline(width);
  // Set back by its own thickness, so it lies on the row's last bit of height.
  auto* wire = new ui::ImageView({0, kHeight - line, width, line});
  wire->setImage(ui::Image::named("fr_forum_wire.png"));
  for (ui::View* view : std::initializer_list<ui::View*>{headImageView_, titleLabel_, descLabel_, button_, wire}) {
    contentView()->addSubview(view);
  }
}

void HVFriendNoticeCell::setItems(const HVFriendNoticeModel& model) {
  friendNoticeModel_ = model;
  loadStillImage(*headImageView_, shownText(model.authorAvatar), ui::Image::named("fr_forum_head.png"));
  titleLabel_->setText(shownText(model.author));
  descLabel_->setText(shownText(model.note));
  // Set both ways each time: a reused cell may come from a notice with a button or from one
  // without. front() is read only when there is an action.
  button_->setHidden(model.actions.empty());
  if (!model.actions.empty()) button_->setTitle(shownText(model.actions.front().title));
}

}  // namespace hv
