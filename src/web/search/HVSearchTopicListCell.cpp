/*
 * Lays out and fills the rows of the topic search in two forms, a flat row of fixed height and a
 * card that grows with its picture. A shared constructor creates the parts from a Look, and each
 * form then adds its own backgrounds and places the picture and badge. setItems runs again
 * whenever a cell is reused, so it sets texts, frames and hidden states afresh. The two forms
 * share fillSmallRow and setTopicIconType, which read their differences from look_.
 */
#include "web/search/HVSearchTopicListCell.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/Screen.h"
#include "widgets/HVSmallIconLabel.h"

namespace hv {
namespace {

// The picture's height as a part of the screen width, not of the picture's own width: on a 375
// screen it is 339 wide and 175.5 high.
constexpr double kCardPictureRatio = 0.468;

// A missing value and one that yields no text both become an empty string, so callers have one
// case to test.
std::string textOfValue(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : std::string();
}

// A hairline on wide screens, half a point on the others.
double lineThickness() { return ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5; }

ui::Label* makeLabel(const ui::Rect& frame, double size, const char* colour, int lines = 1) {
  auto* label = new ui::Label(frame);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(ui::Color::skin(colour));
  label->setBackgroundColor(ui::Color());
  label->setNumberOfLines(lines);
  return label;
}

ui::Label* getSmallLabelWithRect(const ui::Rect& frame) {
  return makeLabel(frame, 12, "fr_forum_text4_flat_other_normal_color");
}

// A missing value counts as not set.
bool flagOf(const std::optional<boost::json::value>& value) { return value && integerOf(&*value) != 0; }

}  // namespace

double HVSearchTopicListCell::screenWidth() { return ui::Screen::main().bounds().width(); }

// The 79 used here for the backgrounds and the separator is the row height from
// getTopicListCellHight; they have to change together.
HVSearchTopicListCell::HVSearchTopicListCell(const std::string& reuseIdentifier)
    : HVSearchTopicListCell(reuseIdentifier, Look{10, 63, 80, 100, "fr_forum_detail12_jing2.png",
                                                  "fr_forum_detail12_ding2.png"}) {
  const double width = screenWidth();
  auto* background = new ui::ImageView({0, 0, width, 79});
  background->setImage(ui::Image::named("fr_forum_bg3"));
  setBackgroundView(background);
  auto* pressed = new ui::View({0, 0, width, 79});
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  const double t = lineThickness();
  auto* separator = new ui::ImageView({10, 79 - t, width - 20, t});
  separator->setImage(ui::Image::named("fr_forum_wire.png"));
  contentView()->addSubview(separator);
  pictureView_->setFrame({width - 84, 8, 76, 53});
  badgeView_->setFrame({width - 24, 3, 24, 19});
}

// Runs before the body of either public constructor, which relies on the parts made here. The
// title and subject frames are provisional until setItems. The picture and badge have no frame yet
// and get one from the public constructors.
HVSearchTopicListCell::HVSearchTopicListCell(const std::string& reuseIdentifier, const Look& look)
    : ui::TableViewCell(reuseIdentifier), look_(look) {
  const double width = screenWidth();
  // An inset of 10 marks the flat row here, so changing that value in its Look would also move the
  // title from 8 down to 12.
  titleLabel_ = makeLabel({look.inset, look.inset == 10 ? 8.0 : 12.0, width - 2 * look.inset, 15}, 16,
                          "fr_forum_text4_normal_color");
  subjectLabel_ = makeLabel({look.inset, titleLabel_->frame().maxY() + 3, width - 2 * look.inset, 35}, 14,
                            "fr_forum_text4_other_normal_color", 2);
  pictureView_ = new ui::ImageView();
  pictureView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  pictureView_->setClipsToBounds(true);
  nickNameLabel_ = getSmallLabelWithRect({look.inset, look.bottomRow, 100, 12});
  lastReplyLabel_ = getSmallLabelWithRect({width - look.timeFromRight, look.bottomRow, 70, 12});
  lastReplyLabel_->setTextAlignment(ui::TextAlignment::Right);
  countsLabel_ = new HVSmallIconLabel({130, look.bottomRow, 20, 12}, ui::Color::skin("fr_forum_text4_flat_other_normal_color"),
                                      {"fr_forum_ico53_n.png", "fr_forum_ico54_n.png"});
  badgeView_ = new ui::ImageView();
  badgeView_->setHidden(true);
  // Later parts lie above earlier ones; the badge comes last so that it shows over the picture.
  for (ui::View* part : std::initializer_list<ui::View*>{titleLabel_, subjectLabel_, pictureView_, nickNameLabel_,
                                                          lastReplyLabel_, countsLabel_, badgeView_}) {
    contentView()->addSubview(part);
  }
}

void HVSearchTopicListCell::setItems(const HVSearchModel& item) {
  const double width = screenWidth();
  const std::string picture = textOfValue(item.picPath);
  const bool hasPicture = !isEmpty(picture);
  // With a picture the texts stop short of it: on a 375 screen they run from 10 to 289 and the
  // picture starts at 291. Without one they end 10 from the right edge.
  const double textWidth = hasPicture ? width - 96 : width - 20;
  // A reused cell may still be loading the picture of its former row, which would otherwise turn
  // up in this one.
  pictureView_->cancelImageLoad();
  pictureView_->setHidden(!hasPicture);
  if (hasPicture) pictureView_->setImageWithURL(HVxgsizeReplacingBySmall(picture));
  const std::string subject = textOfValue(item.subject);
  const bool noSubject = isEmpty(subject);
  // Without a subject the title gets two lines and most of its space. With one, the title ends at
  // 8 + 20 = 28 and the subject at 28 + 35 = 63, exactly where the small row begins.
  titleLabel_->setFrame({10, 8, textWidth, noSubject ? 39.0 : 20.0});
  titleLabel_->setNumberOfLines(noSubject ? 2 : 1);
  titleLabel_->setText(textOfValue(item.title));
  subjectLabel_->setFrame({10, titleLabel_->frame().maxY(), textWidth, 35});
  subjectLabel_->setText(subject);
  fillSmallRow(item);
  setTopicIconType(item);
}

void HVSearchTopicListCell::fillSmallRow(const HVSearchModel& item) {
  nickNameLabel_->setText(textOfValue(item.userNickName));
  lastReplyLabel_->setText(item.lastReplyDate ? intervalSinceNowWithYYMMDD(&*item.lastReplyDate).value_or("") : "");
  // The counts are set before the frame is read, so a width changed by the new text is taken into
  // account.
  countsLabel_->setText({item.hits, item.replies});
  auto frame = countsLabel_->frame();
  // Keeps the right edge at a fixed distance however wide the counts are: 60 wide on a 375 screen
  // with 100 of room gives x = 215, ending at 275, before the time label at 295. Only x changes
  // here, so the y set by a card stays.
  frame.origin.x = screenWidth() - frame.size.width - look_.countsRoom;
  countsLabel_->setFrame(frame);
}

// Marrow before top; neither hides the badge.
void HVSearchTopicListCell::setTopicIconType(const HVSearchModel& item) {
  const bool essence = flagOf(item.essence);
  // This flag is text, so "0" has to be ruled out as well as an empty value.
  const bool top = !isEmpty(item.top) && item.top != "0";
  badgeView_->setHidden(!essence && !top);
  if (essence || top) badgeView_->setImage(ui::Image::named(essence ? look_.essenceImage : look_.topImage));
}

// The small row's 79 fits a card without picture: height 100, card 90, row at 5 + 90 - 16 = 79.
// setItems replaces the card, separator and small row frames made here for each item.
HVSearchTopicListCardCell::HVSearchTopicListCardCell(const std::string& reuseIdentifier)
    : HVSearchTopicListCell(reuseIdentifier, Look{18, 74 + 5, 85, 108, "fr_forum_detail12_jing.png",
                                                  "fr_forum_detail12_ding.png"}) {
  const double width = screenWidth();
  auto* background = new ui::View({0, 0, width, 100});
  background->setBackgroundColor(ui::Color());
  cardView_ = new ui::ImageView({8, 5, width - 16, 90});
  cardView_->setImage(ui::Image::named("fr_forum_card_bg2.png").stretchable(10, 10));
  background->addSubview(cardView_);
  setBackgroundView(background);
  auto* pressed = new ui::View({0, 0, width, 100});
  pressed->setBackgroundColor(ui::Color());
  pressedCardView_ = new ui::ImageView({8, 5, width - 16, 90});
  pressedCardView_->setImage(ui::Image::named("fr_forum_card_bg2_h.png").stretchable(10, 10));
  pressed->addSubview(pressedCardView_);
  setSelectedBackgroundView(pressed);
  separator_ = new ui::ImageView({8, 99.5, width - 16, lineThickness()});
  static_cast<ui::ImageView*>(separator_)->setImage(ui::Image::named("fr_forum_wire.png"));
  contentView()->addSubview(separator_);
  // Set once and not touched by setItems. Its top, 32, is the title's bottom there, 12 + 20, so
  // moving the title means moving this too.
  pictureView_->setFrame({18, 32, width - 36, width * kCardPictureRatio});
  badgeView_->setFrame({width - 30, 3, 24, 19});
}

// The table asks for this height and setItems lays out from it, so both must use this method. On a
// 375 screen a picture gives 175.5 + 103 = 278.5; without one the height is 100.
double HVSearchTopicListCardCell::getTopicListCellHightWithItem(const HVSearchModel& item) {
  const bool hasPicture = !isEmpty(textOfValue(item.picPath));
  return hasPicture ? screenWidth() * kCardPictureRatio + 103 : getTopicListCellHight();
}

void HVSearchTopicListCardCell::setItems(const HVSearchModel& item) {
  const double width = screenWidth();
  const double height = getTopicListCellHightWithItem(item);
  const std::string picture = textOfValue(item.picPath);
  const bool hasPicture = !isEmpty(picture);
  titleLabel_->setFrame({18, 12, width - 36, 20});
  titleLabel_->setText(textOfValue(item.title));
  pictureView_->cancelImageLoad();
  pictureView_->setHidden(!hasPicture);
  if (hasPicture) pictureView_->setImageWithURL(HVxgsizeReplacingByBig(picture));
  // The subject moves up under the title when there is no picture. On a 375 screen it starts at 32
  // + 175.5 + 3 = 210.5 with one and at 35 without.
  const double subjectTop = (hasPicture ? pictureView_->frame().maxY() : titleLabel_->frame().maxY()) + 3;
  subjectLabel_->setFrame({18, subjectTop, width - 36, 35});
  subjectLabel_->setText(textOfValue(item.subject));
  // The card leaves 5 free above and below. The pressed card gets the same frame, so the outline
  // does not jump when the row is touched.
  const double cardHeight = height - 10;
  cardView_->setFrame({8, 5, width - 16, cardHeight});
  pressedCardView_->setFrame({8, 5, width - 16, cardHeight});
  const double t = lineThickness();
  // The line sits 21 above the card's foot and the small row 16 above it. For a height of 278.5 on
  // a 375 screen that is 252 for the line and 257.5 for the row, clear of the subject, which ends
  // at 245.5.
  separator_->setFrame({8, 5 + cardHeight - 21 - t, width - 16, t});
  // The small row keeps its distance to the card's foot.
  const double row = 5 + cardHeight - 16;
  nickNameLabel_->setFrame({18, row, 100, 12});
  lastReplyLabel_->setFrame({width - 85, row, 70, 12});
  // Must come before fillSmallRow, which reads this frame back and moves it sideways only.
  auto counts = countsLabel_->frame();
  counts.origin.y = row;
  countsLabel_->setFrame(counts);
  fillSmallRow(item);
  setTopicIconType(item);
}

}  // namespace hv
