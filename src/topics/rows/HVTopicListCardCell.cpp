/*
 * Shows a topic as a card whose views are built once and refilled by setItems(). Title, summary,
 * picture and mark lie in the content view over the card image, while the footer and the line are
 * children of the card, so the two groups' frames count from different corners. Sizing and filling
 * read the same settings and screen width.
 */
#include "topics/rows/HVTopicListCardCell.h"

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

HVTopicListCardCell::HVTopicListCardCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  setW(W);
  setBackgroundColor({});
  // The height of 80 is a starting value that setItems() replaces. The width leaves 7 points on
  // either side: 361 on a 375-point screen.
  cardBgImage_ = new ui::ImageView(ui::Rect{7, 7, W - 14, 80});
  cardBgImage_->setImage(stretchableImage("fr_forum_card_bg2.png"));
  cardBgImage_->setHighlightedImage(stretchableImage("fr_forum_card_bg2_h.png"));
  titleLabel_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  subjectLabel_ = makeRowLabel(14, "fr_forum_text4_other_normal_color");
  imageBtn_ = new ui::ImageView();
  imageBtn_->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
  imageBtn_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageBtn_->setClipsToBounds(true);
  topicIcon_ = new ui::View();
  topicIcon_->setHidden(true);
  // The card goes in first, so the others are drawn over it.
  for (ui::View* v : std::initializer_list<ui::View*>{cardBgImage_, titleLabel_, subjectLabel_, imageBtn_, topicIcon_})
    contentView()->addSubview(v);

  footer_ = std::make_unique<HVRowFooterViews>(*cardBgImage_, "fr_forum_text4_other_normal_color");
  line_ = makeContentsView("fr_forum_wire.png");
  cardBgImage_->addSubview(line_);
}

// Gets the height from cardRowHeight without filling a cell. It has to equal the row.height that
// setItems() applies, or the list would reserve the wrong space.
double HVTopicListCardCell::getTopicListCellHightWithItem(const HVTopicModel& topic,
                                                          const HVComponentModel* componentModel) {
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  return cardRowHeight(ui::Screen::main().bounds().width(), topic, settings);
}

void HVTopicListCardCell::setItems(const HVTopicModel& topic, const HVComponentModel* componentModel) {
  const auto row = layoutCardRow(ui::Screen::main().bounds().width(), topic,
                                 HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr));
  setH(row.height);
  cardBgImage_->setFrame(row.card);
  applyRowText(*titleLabel_, row.title);
  applyRowText(*subjectLabel_, row.summary);
  // For a topic without a picture this hides the view and cancels its load, so a reused row does
  // not show the last topic's.
  fillRowPicture(*imageBtn_, row.showsPicture, row.picture, row.pictureUrl);
  line_->setFrame(row.line);
  footer_->fill(row.footer);
  topicIcon_->setHidden(!row.mark);
  topicIcon_->setFrame(row.markFrame);
  // The mark is optional and may be read only when present; otherwise the old image stays in the
  // hidden icon.
  if (row.mark) topicIcon_->setContentsImage(ui::Image::named(*row.mark));
}

}  // namespace hv
