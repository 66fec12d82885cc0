/*
 * Builds board rows once in their constructors and refills them for each item, with the flat or
 * card look fixed by the type given at construction. Both row kinds get their views from makeSide
 * and share boardDateText, dealWithLable and openBoard, so dates, title cutting and taps follow
 * one rule. In a fill the title's width must be settled before dealWithLable runs, because it cuts
 * to the label's current width. Taps use the item stored by the last fill.
 */
#include "topics/boards/HVBoardListTableViewCell.h"

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVGlobalUi.h"
#include "platform/Screen.h"
#include "platform/TextLayout.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

double boardScreenWidth() { return ui::Screen::main().bounds().width(); }

// The count may arrive as a number or as text. A missing value, another type or text that does not
// begin with a number gives 0, which the rows show as no count; "12" gives 12.
long long countOf(const HVBoardListTableItem& item) {
  if (!item.todayCount) return 0;
  const auto& v = *item.todayCount;
  if (v.is_int64()) return v.as_int64();
  // Limited to the largest signed value, as a bigger unsigned one would turn negative in the cast.
  if (v.is_uint64()) return static_cast<long long>(std::min<std::uint64_t>(v.as_uint64(), LLONG_MAX));
  if (v.is_string()) return std::atoll(v.as_string().c_str());
  return 0;
}

// Read at each fill, so a changed setting shows when a row is next filled.
bool countsShown() { return HVUserData::sharedInstance().userSettings().boardSummaryShow(); }

// Built by appending: GCC 12 at -O2 warns falsely on "(" + std::string.
std::string inParentheses(const std::string& text) {
  std::string out = "(";
  out += text;
  out += ')';
  return out;
}

// Creates the views without frames, since each row kind places them differently. The button is
// left null for the caller to set: it has to be added to the parent earlier, so that it lies
// beneath these views.
HVBoardSide makeSide(ui::View* parent) {
  HVBoardSide side;
  side.icon = new ui::ImageView();
  side.icon->setCornerRadius(5);
  side.icon->setClipsToBounds(true);
  side.icon->setContentMode(ui::ContentMode::ScaleAspectFill);
  side.title = makeRowLabel(14, "fr_forum_text4_normal_color");
  side.date = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  side.number = makeRowLabel(12, "fr_forum_text6_normal_color");
  for (ui::View* v : std::initializer_list<ui::View*>{side.icon, side.title, side.date, side.number})
    parent->addSubview(v);
  // With interaction off, touches on the icon or the texts fall through to the button behind them.
  for (ui::View* v : std::initializer_list<ui::View*>{side.icon, side.title, side.date, side.number})
    v->setUserInteractionEnabled(false);
  return side;
}

}  // namespace

HVBoardListSectionView::HVBoardListSectionView(const ui::Rect& frame, const std::string& sectionTitle, bool card)
    : ui::View(frame) {
  const double W = boardScreenWidth();
  setContentsImage(ui::Image::named("fr_forum_bg1"));
  // Both backgrounds are built and one of them is hidden below, depending on the look.
  bgImageView_ = new ui::ImageView(ui::Rect{0, 0, W, 30});
  bgImageView_->setImage(ui::Image::named("fr_forum_channel1_bar_bg.png"));
  bgCardImageView_ = new ui::ImageView(ui::Rect{7, 0, W - 15, 30});
  bgCardImageView_->setImage(stretchableImage("fr_forum_card_bg4"));
  sectionTitle_ = makeRowLabel(16, card ? "fr_forum_card_board_normal_color" : "fr_forum_text4_normal_color");
  sectionTitle_->setFrame({10, 0, W - 20, 30});
  sectionTitle_->setTextAlignment(ui::TextAlignment::Center);
  sectionTitle_->setText(sectionTitle);
  bgImageView_->setHidden(card);
  bgCardImageView_->setHidden(!card);
  for (ui::View* v : std::initializer_list<ui::View*>{bgImageView_, bgCardImageView_, sectionTitle_}) addSubview(v);
}

// Shifts the card picture and the title together; the flat background stays where it is.
void HVBoardListSectionView::setFirstCardCell(double y) {
  bgCardImageView_->setY(y);
  sectionTitle_->setY(y);
}

void dealWithLable(ui::Label& label) {
  // Cutting works on whole code points. In UTF-16 an emoji can take two units, and removing one of
  // them would leave a broken character.
  QList<uint> text = QString::fromStdString(label.text()).toUcs4();
  const auto textOf = [](const QList<uint>& t) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(t.data()), static_cast<qsizetype>(t.size()))
        .toStdString();
  };
  const auto fits = [&](const QList<uint>& t) {
    // Measured in a box 2000 wide, so the text is not wrapped at the label's width and its full
    // line length is compared.
    return ui::TextLayout::sizeOfText(textOf(t), label.font(), {2000, label.h()}).width <= label.w();
  };
  // Text that fits is left untouched. Otherwise one code point is dropped from the end per round;
  // if not even one fits, the label ends up empty.
  if (fits(text)) return;
  while (!text.isEmpty() && !fits(text)) text.removeLast();
  label.setText(textOf(text));
}

std::string boardDateText(const HVBoardListTableItem& item, bool withPrefix) {
  // A redirect wins over a date: such a board shows the redirect text even when it has a last post
  // time.
  if (!item.forumRedirect.empty()) return HVLocalizedString("board_list_time_content1");
  if (!item.updateDate.empty()) {
    const std::string when = relativeTime(item.updateDate);
    return withPrefix ? HVLocalizedString("board_list_time_content2") + ": " + when : when;
  }
  return HVLocalizedString("board_list_time_content3");
}

// A redirect needs no delegate. An ordinary board without a delegate does nothing.
void openBoard(const HVBoardListTableItem& item, HVBoardListTableViewCellDelegate* delegate) {
  if (!item.forumRedirect.empty()) {
    openUrlWithUrl(item.forumRedirect);
  } else if (delegate) {
    delegate->buttonClickGotoTopicListWithBoardListTableItem(item);
  }
}

HVBoardListTableViewCell::HVBoardListTableViewCell(const std::string& reuseIdentifier, int type)
    : ui::TableViewCell(reuseIdentifier), type_(type) {
  const double W = boardScreenWidth();
  // Only type 1 is the card look; any other value gives the flat one.
  const bool card = type == 1;
  setFrame({0, 0, W, 68});
  setBackgroundColor({});
  if (!card) setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  auto* button = new ui::Button(ui::Rect{10, 0, W - 20, 68});
  button->addTarget(
      this, [this](ui::Control&) { buttonClickUp(); }, ui::TouchUpInside);
  contentView()->addSubview(button);
  if (card) {
    cardBg_ = new ui::ImageView(ui::Rect{7, 0, W - 15, 68});
    cardBg_->setImage(stretchableImage("fr_forum_card_bg5.png"));
    // The card picture is added after the button and covers it, so it must not take touches.
    cardBg_->setUserInteractionEnabled(false);
    contentView()->addSubview(cardBg_);
  }
  side_ = makeSide(contentView());
  side_.button = button;
  const double x = card ? 15 : 10;
  side_.icon->setFrame({x, 10, 48, 48});
  side_.title->setFrame({x + 55, 11, 180, 20});
  side_.date->setFrame({x + 55, 40, 130, 15});
  // A starting place only; each fill sizes the number to its text and moves it.
  side_.number->setFrame({W - 42, card ? 22.0 : 11.0, 42, 20});
  const double t = hairline(W);
  wireLine_ = makeContentsView("fr_forum_wire.png");
  wireLine_->setFrame(card ? ui::Rect{10, 68 - t, W - 20, t} : ui::Rect{0, 68 - t, W, t});
  contentView()->addSubview(wireLine_);
}

void HVBoardListTableViewCell::setValuesWithCellItem(const HVBoardListTableItem& item) {
  // Filling with the same id, count and date is skipped. hasItem_ is needed for the first fill: an
  // item lacking all three could equal the default cellItem_ and would never be shown.
  if (hasItem_ && item.boardId == cellItem_.boardId && item.todayCount == cellItem_.todayCount &&
      item.updateDate == cellItem_.updateDate)
    return;
  cellItem_ = item;
  hasItem_ = true;
  const double W = boardScreenWidth();
  const double x = type_ == 1 ? 15 : 10;
  side_.icon->setHidden(item.Icon.empty());
  // Without an icon the texts move left into its place: in the card look from 70 to 15, in the
  // flat look from 65 to 10.
  side_.title->setX(item.Icon.empty() ? x : x + 55);
  side_.date->setX(side_.title->x());
  if (!item.Icon.empty()) loadRowPicture(*side_.icon, item.Icon);
  side_.title->setText(item.boardTitle);
  side_.date->setText(boardDateText(item, true));
  const long long count = countOf(item);
  side_.number->setText(count != 0 && countsShown() ? inParentheses(std::to_string(count)) : "");
  // The width must be known before the number can be placed to end 25 from the right edge: on a
  // screen 320 wide, a text 30 wide starts at 265.
  side_.number->sizeToFit();
  side_.number->setX(W - side_.number->w() - 25);
  dealWithLable(*side_.title);
  if (cardBg_) cardBg_->setImage(stretchableImage(item.isLastRow ? "fr_forum_card_bg6.png" : "fr_forum_card_bg5.png"));
}

void HVBoardListTableViewCell::buttonClickUp() { openBoard(cellItem_, delegate_); }

HVBoardListTwoTableViewCell::HVBoardListTwoTableViewCell(const std::string& reuseIdentifier, int type)
    : ui::TableViewCell(reuseIdentifier), style_(type == 1 ? 1 : 0) {
  const double W = boardScreenWidth(), half = W / 2;
  const bool card = style_ == 1;
  const double H = card ? 60 : 68;
  setFrame({0, 0, W, H});
  setBackgroundColor({});
  if (!card) setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  auto* leftButton = new ui::Button(ui::Rect{0, 0, half, H});
  leftButton->addTarget(
      this, [this](ui::Control&) { leftClickUp(); }, ui::TouchUpInside);
  auto* rightButton = new ui::Button(ui::Rect{half, 0, half, H});
  rightButton->addTarget(
      this, [this](ui::Control&) { rightClickUp(); }, ui::TouchUpInside);
  contentView()->addSubview(leftButton);
  contentView()->addSubview(rightButton);
  if (card) {
    cardBg_ = new ui::ImageView(ui::Rect{7, 0, W - 15, 60});
    cardBg_->setImage(stretchableImage("fr_forum_card_bg5.png"));
    cardBg_->setUserInteractionEnabled(false);
    contentView()->addSubview(cardBg_);
  }
  left_ = makeSide(contentView());
  right_ = makeSide(contentView());
  left_.button = leftButton;
  right_.button = rightButton;
  for (HVBoardSide* side : {&left_, &right_}) {
    // Offset of the side: 0 for the left, half the width for the right, so on a screen 320 wide
    // the right flat icon starts at 168.
    const double o = side == &right_ ? half : 0;
    side->icon->setFrame(card ? ui::Rect{o + 15, 10, 40, 40} : ui::Rect{o + 8, 10, 48, 48});
    side->title->setFrame({o + (card ? 10.0 : 5.0), 11, card && side == &right_ ? 90.0 : 100.0, 20});
    side->title->setLineBreakMode(ui::LineBreakMode::WordWrap);
    side->date->setFrame({o + 60, card ? 32.0 : 40.0, side == &right_ && !card ? 130.0 : 100.0, 15});
  }
  left_.number->setFrame({card ? 115.0 : 108.0, 11, card ? 40.0 : 42.0, 20});
  right_.number->setFrame(card ? ui::Rect{W - 53, 11, 40, 20} : ui::Rect{half + 108, 11, 42, 20});
  const double t = hairline(W);
  auto* divider = makeContentsView("fr_forum_wire.png");
  divider->setFrame({half - t, 0, t, H});
  auto* wire = makeContentsView("fr_forum_wire.png");
  wire->setFrame(card ? ui::Rect{10, 60 - t, W - 20, t} : ui::Rect{0, 68 - t, W, t});
  contentView()->addSubview(divider);
  contentView()->addSubview(wire);
}

// The division drops the remainder, and "+" marks the result as a lower bound: 12345 gives 1 with
// the first word, 99999999 gives 9999 with it, and 250000000 gives 2 with the second.
std::string HVBoardListTwoTableViewCell::dealWithNumber(long long number) {
  if (number <= 9999) return std::to_string(number);
  if (number <= 99999999) return std::to_string(number / 10000) + HVLocalizedString("board_list_number1") + "+";
  return std::to_string(number / 100000000) + HVLocalizedString("board_list_number2") + "+";
}

// Fills one side and gives the title whatever the number leaves free. On a flat left side with
// half at 160, a number 30 wide ends at 155 and starts at 125; a title at 60 is then 62 wide,
// keeping a gap of 3. Without a number it reaches to 159 and is 99 wide.
void HVBoardListTwoTableViewCell::fillSide(HVBoardSide& side, const HVBoardListTableItem& item, double half,
                                           bool right) {
  const double W = boardScreenWidth();
  const bool card = style_ == 1;
  if (!item.Icon.empty()) {
    loadRowPicture(*side.icon, item.Icon);
    side.title->setX(right ? half + 60 : 60);
  } else {
    // Stops a picture still loading for the previous item, which could otherwise appear on a board
    // that has none.
    side.icon->cancelImageLoad();
    side.icon->setImage({});
  }
  const long long count = countOf(item);
  side.number->setText(count != 0 && countsShown() ? inParentheses(dealWithNumber(count)) : "");
  if (count > 0 && countsShown()) {
    const double w =
        ui::TextLayout::sizeOfText(side.number->text(), side.number->font(), {2000, side.number->h()}).width;
    const double edge = right ? (card ? W - 13 : W - 5) : half - 5;
    side.number->setFrame({edge - w, side.number->y(), w, side.number->h()});
    side.title->setW(side.number->x() - side.title->x() - 3);
  } else {
    const double edge = right ? (card ? W - 9 : W - 1) : half - 1;
    side.title->setW(edge - side.title->x());
  }
  side.title->setText(item.boardTitle);
  side.date->setX(side.title->x());
  // A right item without an id fills up a row with one board. Its date stays blank instead of
  // showing the text for boards without a post.
  const bool filler = right && !item.boardId;
  side.date->setText(filler && item.forumRedirect.empty() && item.updateDate.empty() ? "" : boardDateText(item, false));
  dealWithLable(*side.title);
}

void HVBoardListTwoTableViewCell::setValuesWithCellTwoItem(const HVBoardListTwoTableItem& item) {
  cellItem_ = item;
  const double half = boardScreenWidth() / 2;
  fillSide(left_, item.leftItem, half, false);
  fillSide(right_, item.rightItem, half, true);
  // The card picture spans both sides, so the left item alone decides whether the row gets the
  // closing picture.
  if (cardBg_)
    cardBg_->setImage(stretchableImage(item.leftItem.isLastRow ? "fr_forum_card_bg6.png" : "fr_forum_card_bg5.png"));
}

void HVBoardListTwoTableViewCell::leftClickUp() { openBoard(cellItem_.leftItem, delegate_); }

void HVBoardListTwoTableViewCell::rightClickUp() {
  // An empty title marks a right side with no board to open, so its tap is ignored.
  if (cellItem_.rightItem.boardTitle.empty()) return;
  openBoard(cellItem_.rightItem, delegate_);
}

}  // namespace hv
