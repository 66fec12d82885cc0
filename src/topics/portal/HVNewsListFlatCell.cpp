/*
 * Draws the portal's news items as flat or card rows from computed layouts. A cell's setItems
 * turns the topic and component settings into a layout for the current screen width, takes its
 * height, and passes it to HVNewsRowViews, which copies frames and texts into views made once per
 * cell. The two cells differ in background, margins and press effect, and share the rest.
 */
#include "topics/portal/HVNewsListFlatCell.h"

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"
#include "widgets/HVSmallIconLabel.h"

namespace hv {

namespace {

const char* const kSmallColor = "fr_forum_text4_flat_other_normal_color";

// A missing component is passed on as null parameters, so the row settings are built in one place
// for measuring and for drawing.
HVRowSettings settingsOf(const HVComponentModel* componentModel) {
  return HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
}

}  // namespace

HVNewsRowViews::HVNewsRowViews(ui::View& content, double titleTop) {
  const double W = ui::Screen::main().bounds().width();
  line_ = makeContentsView("fr_forum_wire.png");
  titleLabel_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  // titleTop serves as the side margin as well: at width 320 the flat row's 10 gives a title 300
  // wide, and the card's 17 gives 286.
  titleLabel_->setFrame({titleTop, titleTop, W - 2 * titleTop, 16});
  subjectLabel_ = makeRowLabel(14, "fr_forum_text4_other_normal_color");
  imageBtn_ = new ui::ImageView();
  imageBtn_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageBtn_->setClipsToBounds(true);
  lastReplyDateLabel_ = makeRowLabel(12, kSmallColor);
  repliesLabel_ = new HVSmallIconLabel({W - 70, 0, 70, 12}, ui::Color::skin(kSmallColor),
                                       {"fr_forum_ico53_n.png", "fr_forum_ico54_n.png"});
  for (ui::View* v : std::initializer_list<ui::View*>{line_, titleLabel_, subjectLabel_, imageBtn_, lastReplyDateLabel_,
                                                      repliesLabel_})
    content.addSubview(v);
}

void HVNewsRowViews::apply(const HVNewsItemRowLayout& row, const HVTopicModel& item) {
  applyRowText(*titleLabel_, row.title);
  applyRowText(*subjectLabel_, row.summary);
  // Picture state is set on each fill, as a reused cell may have shown a topic with a picture
  // before one without.
  imageBtn_->setHidden(!row.showsPicture);
  imageBtn_->setFrame(row.picture);
  if (row.showsPicture) {
    loadRowPicture(*imageBtn_, row.pictureUrl, ui::Image::named("fr_forum_add_new_img"));
  } else {
    // Drops a load that may still be running for the topic this row showed before.
    imageBtn_->cancelImageLoad();
  }
  line_->setFrame(row.line);
  applyRowText(*lastReplyDateLabel_, row.date);
  repliesLabel_->setFrame(row.counts);
  repliesLabel_->setText({item.hits, item.replies});
  // Has to come last: the x is counted back from the label's width once its text is set. With
  // countsRight at 310 and a width of 70 the label starts at 240.
  repliesLabel_->setX(row.countsRight - repliesLabel_->w());
}

HVNewsListFlatCell::HVNewsListFlatCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier), viewBG_(new ui::ImageView(ui::Rect{})) {
  setW(ui::Screen::main().bounds().width());
  setBackgroundColor(ui::Color::white());
  viewBG_->setBackgroundColor(ui::Color::white());
  viewBG_->setUserInteractionEnabled(false);
  // Added before the row views are created, so the background lies beneath the texts.
  contentView()->addSubview(viewBG_);
  views_ = std::make_unique<HVNewsRowViews>(*contentView(), 10);
}

double HVNewsListFlatCell::getNewsListFlatCellHightWithModel(const HVTopicModel& item,
                                                             const HVComponentModel* componentModel) {
  // Runs the same layout as setItems, so the height reported to the table equals the one the cell
  // takes, provided both get the same topic and component.
  return layoutNewsFlatRow(ui::Screen::main().bounds().width(), item, settingsOf(componentModel)).height;
}

void HVNewsListFlatCell::setItems(const HVTopicModel& item, const HVComponentModel* componentModel) {
  const double W = ui::Screen::main().bounds().width();
  const auto row = layoutNewsFlatRow(W, item, settingsOf(componentModel));
  setH(row.height);
  // The background follows the row height, which is 75 or 95 depending on the topic and settings.
  viewBG_->setFrame({0, 0, W, row.height});
  views_->apply(row, item);
}

void HVNewsListFlatCell::setHighlighted(bool highlighted, bool) {
  // The press colour goes on viewBG_ because that view covers the whole row; clearing the
  // highlight restores white.
  viewBG_->setBackgroundColor(highlighted ? ui::Color::skin("fr_forum_card_bg_press_color") : ui::Color::white());
}

HVNewslistCardCell::HVNewslistCardCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier), cardBgImage_(new ui::ImageView(ui::Rect{})) {
  const double W = ui::Screen::main().bounds().width();
  // The card goes in first so that the row views lie on top of it.
  contentView()->addSubview(cardBgImage_);
  views_ = std::make_unique<HVNewsRowViews>(*contentView(), 17);
  setW(W);
  setBackgroundColor(ui::Color::clear());
  // Fixed once, since card rows share one height: 7 + 102 = 109, the bottom of the row. A change
  // to the height in layoutNewsCardRow must be carried over here.
  cardBgImage_->setFrame({7, 7, W - 14, 102});
  cardBgImage_->setImage(stretchableImage("fr_forum_card_bg2.png"));
  cardBgImage_->setHighlightedImage(stretchableImage("fr_forum_card_bg2_h.png"));
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::fromHexString("#F0F8FF"));
  setSelectedBackgroundView(pressed);
}

void HVNewslistCardCell::setItems(const HVTopicModel& item, const HVComponentModel* componentModel) {
  const auto row = layoutNewsCardRow(ui::Screen::main().bounds().width(), item, settingsOf(componentModel));
  setH(row.height);
  views_->apply(row, item);
}

}  // namespace hv
