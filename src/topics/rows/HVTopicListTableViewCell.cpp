/*
 * Draws the flat topic row by applying the frames and texts that layoutFlatRow computes. The
 * constructor creates the views once with starting frames, and setItems refills them for each
 * topic, so whatever can be absent from a topic must be hidden or reset there. Height queries go
 * to flatRowHeight, which the layout uses too, so the list and the cell agree.
 */
#include "topics/rows/HVTopicListTableViewCell.h"

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

HVTopicListTableViewCell::HVTopicListTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  setW(W);
  setBackgroundColor(ui::Color::white());
  viewBG_ = new ui::ImageView(bounds());
  viewBG_->setBackgroundColor(ui::Color::white());
  viewBG_->setUserInteractionEnabled(false);
  titleLabel_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  subjectLabel_ = makeRowLabel(14, "fr_forum_text4_other_normal_color");
  subjectLabel_->setNumberOfLines(2);
  line_ = makeContentsView("fr_forum_wire.png");
  // A starting frame for a thumbnail on the right: at W = 320 it spans x from 234 to 310. setItems
  // passes the layout's own frame, which may be on the left.
  imageBtn_ = new ui::ImageView(ui::Rect{W - 10 - 76, 10, 76, 60});
  imageBtn_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageBtn_->setClipsToBounds(true);
  imageBtn_->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
  for (ui::View* v : std::initializer_list<ui::View*>{viewBG_, titleLabel_, subjectLabel_, line_, imageBtn_})
    contentView()->addSubview(v);
  footer_ = std::make_unique<HVRowFooterViews>(*contentView());
  // This equals the markFrame of layoutFlatRow, which setItems does not apply, so a change to one
  // needs the same change in the other.
  topicIcon_ = new ui::View(ui::Rect{W - 24, 3, 24, 19});
  topicIcon_->setHidden(true);
  contentView()->addSubview(topicIcon_);
}

double HVTopicListTableViewCell::getTopicListCellHightWithModel(const HVTopicModel& topic,
                                                                const HVComponentModel* componentModel) {
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  return flatRowHeight(topic, settings);
}

void HVTopicListTableViewCell::setItems(const HVTopicModel& topic, const HVComponentModel* componentModel) {
  const double W = ui::Screen::main().bounds().width();
  const auto row =
      layoutFlatRow(W, topic, HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr));
  setH(row.height);
  applyRowText(*titleLabel_, row.title);
  applyRowText(*subjectLabel_, row.summary);
  fillRowPicture(*imageBtn_, row.showsPicture, row.picture, row.pictureUrl, ui::Image::named("fr_forum_add_new_img"));
  line_->setFrame(row.line);
  footer_->fill(row.footer);
  topicIcon_->setHidden(!row.mark);
  // Without a mark the old image stays in the view, but the line above has already hidden it.
  if (row.mark) topicIcon_->setContentsImage(ui::Image::named(*row.mark));
  // The constructor sized the background before a topic was known; without this the pressed colour
  // would not cover the row's real height.
  viewBG_->setFrame({0, 0, W, row.height});
}

void HVTopicListTableViewCell::setHighlighted(bool highlighted, bool) {
  viewBG_->setBackgroundColor(highlighted ? ui::Color::skin("fr_forum_card_bg_press_color") : ui::Color::white());
}

}  // namespace hv
