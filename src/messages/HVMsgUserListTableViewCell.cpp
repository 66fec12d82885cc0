/*
 * Builds the fixed parts of a conversation row once and refills them from a model each time the
 * row is used. The constructor lays out the views and installs the long press; setItems then
 * stores the model and updates the texts, badge and avatar. The stored model links the two,
 * because the press handler reads it when it fires.
 */
#include "messages/HVMsgUserListTableViewCell.h"

#include "messages/HVMessageViewHelpers.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"
#include "topics/rows/HVRowSettings.h"

namespace hv {

HVMsgUserListTableViewCell::HVMsgUserListTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  // The width is read once, at construction, and every frame below is derived from it.
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, kHeight});
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3.png")));
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);

  headImageView_ = new ui::ImageView({8, 8, 45, 45});
  headImageView_->setCornerRadius(5);
  headImageView_->setClipsToBounds(true);
  nameLabel_ = new ui::Label({69, 8, width - 69, 20});
  nameLabel_->setFont(ui::Font::systemFont(16));
  nameLabel_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  msgLabel_ = new ui::Label({69, 33, width - 69, 20});
  msgLabel_->setFont(ui::Font::systemFont(12));
  msgLabel_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  msgLabel_->setNumberOfLines(1);
  // The badge covers x 46 to 60 and y 4 to 18, so it overlaps the top right corner of the avatar,
  // which ends at x 53 and starts at y 8. It is added after the avatar so that it lies on top.
  numberBtn_ = new ui::Button({46, 4, 14, 14});
  numberBtn_->setBackgroundImage(ui::Image::named("fr_forum_point.png"));
  numberBtn_->titleLabel()->setFont(ui::Font::systemFont(10));
  numberBtn_->setHidden(true);
  const double line = hairline(width);
  // Starting one line thickness above kHeight puts the separator's lower edge exactly on the row's
  // bottom.
  auto* wire = new ui::ImageView({0, kHeight - line, width, line});
  wire->setImage(ui::Image::named("fr_forum_wire.png"));
  for (ui::View* view : std::initializer_list<ui::View*>{headImageView_, nameLabel_, msgLabel_, numberBtn_, wire}) {
    contentView()->addSubview(view);
  }
  new ui::LongPressGestureRecognizer(this, [this](ui::GestureRecognizer& press) {
    // Only the Began state reports, so the recognizer's later states do not call the handler
    // again. The model is read here rather than captured, so a reused row reports the conversation
    // it shows now.
    if (press.state() == ui::GestureRecognizer::State::Began && longClickItem_ && currentPmModel_) {
      longClickItem_(currentPmModel_);
    }
  });
}

// The model must not be null, since it is dereferenced at once. Each visible part is set on every
// call, so nothing from the row's previous conversation stays on show.
void HVMsgUserListTableViewCell::setItems(const std::shared_ptr<HVPmModel>& model) {
  currentPmModel_ = model;
  nameLabel_->setText(shownText(model->name));
  // A missing count is treated as an empty string. When no title comes back the button is hidden,
  // and its old title can stay because it is not seen.
  const auto badge = unreadBadgeTitle(model->numberNewMsg.value_or(""));
  numberBtn_->setHidden(!badge);
  if (badge) numberBtn_->setTitle(*badge);
  msgLabel_->setText(shownText(model->lastSummary));
  const auto placeholder = ui::Image::named("fr_forum_head.png");
  if (model->avatarIsfile) {
    const auto image = ui::Image::fromFile(shownText(model->avatar));
    // A file that cannot be read gives a null image; the placeholder then replaces it, so a reused
    // row does not keep the previous partner's picture.
    headImageView_->setImage(image.isNull() ? placeholder : image);
  } else {
    loadStillImage(*headImageView_, shownText(model->avatar), placeholder);
  }
}

}  // namespace hv
