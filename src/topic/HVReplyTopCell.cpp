/*
 * Shows the head of a reply and opens the user's menu when the avatar is tapped. The constructor
 * builds the views once, and resetItem refills them for each model, placing the title after the
 * name's measured width. The avatar goes through loadAvatar, a free function that other rows can
 * use too.
 */
#include "topic/HVReplyTopCell.h"

#include <QPointer>

#include "platform/Button.h"
#include "platform/Label.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"

namespace hv {

void loadAvatar(ui::Button& button, const std::optional<std::string>& address) {
  const auto placeholder = ui::Image::named("fr_forum_head.png");
  button.setImage(placeholder);  // also drops the load of the row shown before
  if (!address || address->empty()) return;
  // The picture may arrive after the button has gone, so the callback holds a pointer that turns
  // null with it.
  QPointer<ui::Button> target(&button);
  button.setImageWithURL(*address, ui::StateNormal, placeholder, [target](const ui::Image& image) {
    // Only an animated picture needs a second step: its first frame replaces it, which stops the
    // motion.
    if (target && image.isAnimated()) target->setImage(image.frameImage(0));
  });
}

HVReplyTopCell::HVReplyTopCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  makeWhiteRow(*this);
  userIcon_ = new ui::Button(ui::Rect(10, 10, 27, 27));
  userIcon_->setCornerRadius(5);
  userIcon_->setClipsToBounds(true);
  userIcon_->addAction([this](ui::Control&) { userIconButtonCall(); }, ui::TouchUpInside);
  addSubview(userIcon_);
  userName_ = getLabelWithRect(ui::Rect(userIcon_->right() + 5, userIcon_->y(), 100, 20),
                               skinColor("fr_forum_text3_name_normal_color"), ui::Font::boldSystemFont(14));
  addSubview(userName_);
  userTitle_ = getLabelWithRect(ui::Rect(userName_->right() + 5, userName_->y(), 100, 20),
                                skinColor("fr_forum_user_level_color"), ui::Font::systemFont(10));
  addSubview(userTitle_);
  position_ = getLabelWithRect(ui::Rect(topicScreenWidth() - 117, userName_->y(), 100, 12),
                               skinColor("fr_forum_text4_other_normal_color"), ui::Font::systemFont(10));
  position_->setTextAlignment(ui::TextAlignment::Right);
  addSubview(position_);
}

void HVReplyTopCell::resetItem(std::shared_ptr<HVReplyTopModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  loadAvatar(*userIcon_, model_->userIconUrl);
  userName_->setText(model_->userNickName.value_or(""));
  // The whole name, never cut to the width an earlier, shorter name left.
  userName_->setSize(userName_->sizeThatFits({}));
  // Must follow the name's resize: a name 60 wide starting at 42 ends at 102, so the title starts
  // at 107.
  userTitle_->setX(userName_->right() + 5);
  userTitle_->setText(model_->userTitle.value_or(""));
  position_->setText(model_->position);
  setH(getReplyTopCellHight());
}

void HVReplyTopCell::userIconButtonCall() {
  // The button exists before a model does, so a tap can come with nothing to act on.
  if (!model_) return;
  HVTopicDetailFunctionHelper::showUsertTitleActionWithUid(model_->userId, model_->userNickName.value_or(""),
                                                           model_->showAll, false, this);
}

}  // namespace hv
