/*
 * Lays out a notice row whose height depends on two texts, the reply and the passage it answers.
 * The constructor creates the lasting views, and setItems fills them, replaces the reply label and
 * stacks everything below it by measured height. The table asks getCellHeightWithModel for the
 * height separately, so its sums must agree with the layout in setItems. Taps pass through one
 * helper that hands the stored notice to the list's handlers.
 */
#include "messages/HVReplyNoticeCell.h"

#include "core/HVGlobal.h"
#include "messages/HVMessageViewHelpers.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "widgets/HVSmallLabels.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

namespace {

// Created once on first use. The labels and textHeight share it, because text measured in another
// font would not fit its frame.
const ui::Font& noticeFont() {
  static const ui::Font font = ui::Font::systemFont(13);
  return font;
}

double screenWidth() { return ui::Screen::main().bounds().width(); }

double textHeight(const std::string& text, double width) {
  return HVUILabel::HVUILabelGetSizeWithText(text, noticeFont(), width).height;
}

// For "  hi \n" the first kept index is 2 and the last 3, so 3 - 2 + 1 = 2 characters remain. Text
// that is all blanks must return early, since substr throws when given npos as its start.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

ui::Button* noticeButton(const char* image, const char* titleKey) {
  auto* button = new ui::Button({0, 0, 60, 30});
  button->setBackgroundImage(ui::Image::named(std::string(image) + "_n.png"));
  button->setBackgroundImage(ui::Image::named(std::string(image) + "_h.png"), ui::StateHighlighted);
  button->setTitle(HVLocalizedString(titleKey));
  button->titleLabel()->setFont(noticeFont());
  return button;
}

}  // namespace

HVReplyNoticeCell::HVReplyNoticeCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double width = screenWidth();
  setFrame({0, 0, width, 142});
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  iconImg_ = new ui::ImageView({8, 8, 45, 45});
  // Lets the picture receive touches, which the tap recognizer on the next line depends on.
  iconImg_->setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(iconImg_, [this](ui::GestureRecognizer&) { tap(&Delegate::gotoUserInfo); });
  userName_ = new ui::Label({63, 13, 160, 20});
  userName_->setFont(ui::Font::systemFont(14));
  timeLal_ = new ui::Label({63, 38, 150, 20});
  timeLal_->setFont(noticeFont());
  const auto bubble = ui::Image::named("fr_forum_reply_bg.png").withScale(2);
  // Height and top are placeholders here; setItems sets both once the texts are measured.
  detailBg_ = new ui::ImageView({8, 0, width - 16, 0});
  detailBg_->setImage(bubble.stretchable(bubble.size().width - 2, bubble.size().height / 2));
  detailLal_ = new ui::Label({16, 0, width - 32, 0});
  detailLal_->setFont(noticeFont());
  detailLal_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  detailLal_->setNumberOfLines(0);
  detailBtn_ = noticeButton("fr_forum_ico2", "reply_notice_detail_btn");
  detailBtn_->setX(8);
  detailBtn_->addAction([this](ui::Control&) { tap(&Delegate::gotoDetail); }, ui::TouchUpInside);
  replyBtn_ = noticeButton("fr_forum_ico1", "reply_notice_reply_btn");
  // The button is 60 wide, so starting at width - 68 leaves the same margin of 8 on the right as
  // the detail button has on the left.
  replyBtn_->setX(width - 68);
  replyBtn_->addAction([this](ui::Control&) { tap(&Delegate::gotoReply); }, ui::TouchUpInside);
  lineImg_ = new ui::ImageView({0, 0, width, 0.5});
  lineImg_->setImage(ui::Image::named("fr_forum_wire.png"));
  for (ui::View* view : std::initializer_list<ui::View*>{iconImg_, userName_, timeLal_, detailBg_, detailLal_,
                                                         detailBtn_, replyBtn_, lineImg_}) {
    contentView()->addSubview(view);
  }
}

// Null until the first setItems, as the reply label does not exist before then.
ui::View* HVReplyNoticeCell::contentLal() const { return contentLal_ ? contentLal_->view() : nullptr; }

// The member pointer selects which of the three handlers to call, so all taps share one check for
// an unset handler. The handler receives the cell's own copy of the notice.
void HVReplyNoticeCell::tap(const Tap HVReplyNoticeCell::Delegate::*which) const {
  if (const auto& handler = delegate_.*which) handler(mModel_);
}

void HVReplyNoticeCell::setItems(const HVReplyNoticeModel& model) {
  const double width = screenWidth();
  // A copy is kept so that later taps do not depend on the list's storage, which a reload may
  // clear.
  mModel_ = model;
  // A new label each time: a reused row shows only the new notice's text.
  if (auto* previous = contentLal_ ? contentLal_->view() : nullptr) {
    previous->removeFromSuperview();
    // deleteLater leaves the deletion to Qt's event loop, so an event still being handled by the
    // old label can finish first.
    previous->deleteLater();
  }
  contentLal_ = std::make_unique<ZLAttributedLabelEx>();
  contentLal_->setFont(noticeFont());
  contentLal_->setFrameOrigin({8, 61});
  contentLal_->setMaxWidth(width - 16);
  const std::string reply = shownText(model.replyContent);
  contentLal_->setText(trimmed(reply));
  contentLal_->updateUI();
  contentView()->addSubview(contentLal_->view());
  userName_->setText(shownText(model.replyNickName));
  timeLal_->setText(model.repliedDate.value_or(""));
  const std::string topic = shownText(model.topicContent);
  detailLal_->setText(topic);
  iconImg_->setImageWithURL(shownText(model.icon));

  // The untrimmed reply is measured, although the trimmed one is shown, because
  // getCellHeightWithModel measures it the same way and the two must match.
  const double replyHeight = textHeight(reply, width - 16);
  const double topicHeight = textHeight(topic, width - 32);
  contentLal_->view()->setFrame({8, 61, width - 16, replyHeight});
  // With a reply 16 high and a passage 32 high, the bubble starts at 61 + 16 + 10 = 87 and ends at
  // 139, the buttons run from 149 to 179, and the line sits at 189.
  const double bubbleTop = 61 + replyHeight + 10;
  detailBg_->setFrame({8, bubbleTop, width - 16, topicHeight + 20});
  detailLal_->setFrame({16, bubbleTop + 10, width - 32, topicHeight});
  detailBtn_->setY(bubbleTop + topicHeight + 30);
  replyBtn_->setY(bubbleTop + topicHeight + 30);
  lineImg_->setY(bubbleTop + topicHeight + 70);
}

// The line's top is at both text heights plus 61 + 10 + 70 = 141, so 142 leaves one point for it.
// With heights 16 and 32 the row is 190 and the line sits at 189. Change this number together with
// the offsets in setItems.
double HVReplyNoticeCell::getCellHeightWithModel(const HVReplyNoticeModel& model) {
  const double width = screenWidth();
  // The passage is measured 4 points narrower than it is laid out, so the line always lies inside the row.
  return textHeight(shownText(model.replyContent), width - 16) + textHeight(shownText(model.topicContent), width - 36) +
         142;
}

}  // namespace hv
