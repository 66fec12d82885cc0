/*
 * Lays out one comment row and passes its taps to the delegate. The constructor builds the views
 * once, at provisional positions; setInfoReplyItem then fills them for a comment and moves what
 * lies below the body, which is how one cell can serve many rows. heightWithItem works out the
 * same height without needing a cell. Both rest on the same constants, body width and content
 * layout, so a change to one has to reach the other.
 */
#include "web/info/HVInfoReplyCell.h"

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "widgets/HVSmallIconLabel.h"

namespace hv {
namespace {

constexpr double kReplyCellBodyTop = 65;
constexpr double kReplyCellBelowBody = 30;

ui::Label* replyCellLabel(const ui::Rect& frame, double fontSize) {
  auto* label = new ui::Label(frame);
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(ui::Color::skin("fr_forum_text3_content_normal_color"));
  return label;
}

// Leaves 15 points on each side, matching the body's x. Measuring and drawing share this width so
// that the text wraps at the same places.
double replyCellBodyWidth() { return ui::Screen::main().bounds().width() - 30; }

}  // namespace

// For example, a single text 20 high makes a body of 35, so the row is 65 + 35 + 30 = 130.
double HVInfoReplyCell::heightWithItem(const HVInfoReplyMode& item) {
  return kReplyCellBodyTop + HVInfoReplyContent::heightOf(item.content, item.isQuote, replyCellBodyWidth()) +
         kReplyCellBelowBody;
}

HVInfoReplyCell::HVInfoReplyCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, 80});
  setBackgroundColor(ui::Color::white());
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_bg3"));
  setBackgroundView(background);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);

  avatarButton_ = new ui::Button({15, 12, 40, 40});
  avatarButton_->addAction([this](ui::Control&) { doUserCenter(); }, ui::TouchUpInside);
  contentView()->addSubview(avatarButton_);
  nameLabel_ = replyCellLabel({60, 12, 110, 20}, 14);
  contentView()->addSubview(nameLabel_);
  body_ = new HVInfoReplyContent({15, kReplyCellBodyTop, replyCellBodyWidth(), 10});
  contentView()->addSubview(body_);
  // Provisional: 65 + 10 = 75, until setInfoReplyItem knows the real body height.
  const double below = body_->frame().maxY();
  timeLabel_ = replyCellLabel({15, below, 110, 30}, 12);
  contentView()->addSubview(timeLabel_);
  quoteButton_ = new ui::Button({width - 65, below, 50, 30});
  quoteButton_->addAction([this](ui::Control&) { doQuote(); }, ui::TouchUpInside);
  contentView()->addSubview(quoteButton_);
  auto* icon = new HVSmallIconLabel({quoteButton_->x() + 10, below, 50, 20},
                                    ui::Color::skin("fr_forum_text4_flat_other_normal_color"), {"fr_forum_ico4_n.png"});
  icon->setText({HVLocalizedString("info_replyview_cellBtn")});
  // The icon is added after the quote button and overlaps it, so it must let taps through.
  icon->setUserInteractionEnabled(false);
  quoteIcon_ = icon;
  contentView()->addSubview(quoteIcon_);
  // A width of exactly 375 still gets the thicker line.
  const double thickness = width > 375 ? 0.33 : 0.5;
  auto* line = new ui::ImageView({10, 0, width - 20, thickness});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  separator_ = line;
  contentView()->addSubview(separator_);
}

double HVInfoReplyCell::setInfoReplyItem(const HVInfoReplyMode& item) {
  // The buttons act on this copy later, so it has to be replaced on each fill; otherwise a tap
  // would report the comment shown before.
  item_ = item;
  const ui::Image head = ui::Image::named("fr_forum_head.png");
  // Set for both states, so the picture does not change while pressed.
  avatarButton_->setBackgroundImageWithURL(item.avatar.value_or(""), ui::StateNormal, head);
  avatarButton_->setBackgroundImageWithURL(item.avatar.value_or(""), ui::StateHighlighted, head);
  nameLabel_->setText(item.username.value_or(""));
  timeLabel_->setText(item.time.value_or(""));
  // setItems places the parts inside the body but leaves the body's own height alone. The height
  // it answers is applied here and then moves the time, button and icon.
  const double bodyHeight = body_->setItems(item.content, item.isQuote);
  body_->setH(bodyHeight);
  const double below = kReplyCellBodyTop + bodyHeight;
  timeLabel_->setY(below);
  quoteButton_->setY(below);
  quoteIcon_->setY(below);
  const double height = below + kReplyCellBelowBody;
  // Flush with the row's bottom edge: a row of 130 with a line of 0.5 puts it at 129.5.
  separator_->setY(height - separator_->h());
  setH(height);
  return height;
}

void HVInfoReplyCell::doUserCenter() {
  if (!delegate) return;
  // Without a token the tap leads to the login question instead of the author's page.
  if (isEmpty(HVUserData::sharedInstance().currentUserValue("token"))) return delegate->buttonClickUserToLogin();
  delegate->buttonClickUserCenterWithInfoReplyTableItem(item_);
}

void HVInfoReplyCell::doQuote() {
  // No login check here: the bar makes it when the answer is sent.
  if (delegate) delegate->buttonClickQuoteWithInfoReplyTableItem(item_);
}

}  // namespace hv
