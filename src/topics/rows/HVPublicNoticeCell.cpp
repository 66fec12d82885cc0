/*
 * Builds and fills announcement rows in two looks, chosen once by the constructor's card flag.
 * From then on, whether card_ is null decides the layout, the fill and the highlight. Frames and
 * heights come from layoutAnnoRow at the screen's width.
 */
#include "topics/rows/HVPublicNoticeCell.h"

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {
double noticeScreenWidth() { return ui::Screen::main().bounds().width(); }
}  // namespace

HVPublicNoticeCell::HVPublicNoticeCell(const std::string& reuseIdentifier, bool card)
    : ui::TableViewCell(reuseIdentifier) {
  setW(noticeScreenWidth());
  ui::View* holder = contentView();
  if (card) {
    setBackgroundColor({});
    card_ = new ui::ImageView();
    card_->setImage(stretchableImage("fr_forum_card_bg2.png"));
    card_->setHighlightedImage(stretchableImage("fr_forum_card_bg2_h.png"));
    contentView()->addSubview(card_);
  } else {
    setBackgroundColor(ui::Color::white());
  }
  titleLabel_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  titleLabel_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  contentView()->addSubview(titleLabel_);
  // In the card look the author, date and line sit inside the card image, so their frames count
  // from the card's corner; the title stays in the content view in both looks.
  if (card_) holder = card_;
  userNickNameLabel_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  line_ = makeContentsView("fr_forum_wire.png");
  lastReplyDateLabel_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  lastReplyDateLabel_->setTextAlignment(ui::TextAlignment::Right);
  for (ui::View* v : std::initializer_list<ui::View*>{userNickNameLabel_, line_, lastReplyDateLabel_})
    holder->addSubview(v);
}

// Lays out an empty announcement, so the height cannot reflect the text of a particular one.
double HVPublicNoticeCell::getTopicListCellHight() { return layoutAnnoRow(noticeScreenWidth(), {}, false).height; }
double HVPublicNoticeCardCell::getTopicListCellHight() { return layoutAnnoRow(noticeScreenWidth(), {}, true).height; }

void HVPublicNoticeCell::setItems(const HVAnnoModel& anno) {
  const auto row = layoutAnnoRow(noticeScreenWidth(), anno, isCard());
  setH(row.height);
  if (card_) card_->setFrame(row.card);
  applyRowText(*titleLabel_, row.title);
  applyRowText(*userNickNameLabel_, row.author);
  applyRowText(*lastReplyDateLabel_, row.date);
  line_->setFrame(row.line);
}

void HVPublicNoticeCell::setHighlighted(bool highlighted, bool animated) {
  if (card_) {
    // The card swaps to its own highlighted image and the base class is not called, so the cell's
    // usual highlight stays out of this look.
    card_->setHighlighted(highlighted);
  } else {
    ui::TableViewCell::setHighlighted(highlighted, animated);
  }
}

}  // namespace hv
