/*
 * Fills a news row with a picture, plain labels and two rich text labels from the result of
 * layoutNewsRow. The constructor makes the reusable views, while resetWithItem sets frames, fonts
 * and texts for one topic and replaces the rich labels through addRichLabel. Title text has two
 * possible homes, the plain titleLab_ and the rich titleLabel_, and the layout's title and
 * richTitle decide what each one shows.
 */
#include "topics/rows/HVTopicListNetEaseCell.h"

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

HVTopicListNetEaseCell::HVTopicListNetEaseCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  auto* pressed = new ui::View();
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  setBackgroundColor(ui::Color::white());
  setW(ui::Screen::main().bounds().width());
  picImageView_ = new ui::ImageView();
  picImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  picImageView_->setClipsToBounds(true);
  titleLab_ = makeRowLabel(17, "fr_forum_text4_normal_color");
  numLab_ = makeRowLabel(13, "fr_forum_text4_other_normal_color");
  numLab_->setTextAlignment(ui::TextAlignment::Right);
  timeLab_ = makeRowLabel(13, "fr_forum_text4_other_normal_color");
  nameLab_ = makeRowLabel(13, "fr_forum_text4_other_normal_color");
  line_ = new ui::ImageView(ui::Image::named("fr_forum_wire"));
  for (ui::View* v : std::initializer_list<ui::View*>{picImageView_, titleLab_, numLab_, timeLab_, nameLab_, line_})
    contentView()->addSubview(v);
}

// The height depends on the screen width alone, so the topic is ignored.
double HVTopicListNetEaseCell::getWeChatCellHightWithItem(const HVTopicModel&) {
  return newsRowHeight(ui::Screen::main().bounds().width());
}

ui::View* HVTopicListNetEaseCell::addRichLabel(std::unique_ptr<ZLAttributedLabelEx>& label, const HVRowText& text,
                                               double points, const char* color) {
  ui::View* view =
      replaceRichLabel(label, *contentView(), text.text, points, color, text.frame.width(), text.frame.origin);
  // The label is built from its text and width, then cut to the height the layout reserved.
  // Clipping hides the lines that do not fit, which would otherwise run over the views below.
  view->setH(text.frame.height());
  view->setClipsToBounds(true);
  view->setHidden(!text.shown || text.text.empty());
  return view;
}

void HVTopicListNetEaseCell::resetWithItem(const HVTopicModel& topic, const HVComponentModel* componentModel,
                                           bool isTopicList) {
  const double W = ui::Screen::main().bounds().width();
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  const auto row = layoutNewsRow(W, topic, settings, isTopicList);
  setH(row.height);
  picImageView_->setHidden(!row.showsPicture);
  picImageView_->setFrame(row.picture);
  if (row.showsPicture) {
    loadRowPicture(*picImageView_, row.pictureUrl, ui::Image::named("fr_forum_add_new_img"));
  } else {
    // A reused cell may still be loading the last topic's picture, so the load is stopped when
    // this topic shows none.
    picImageView_->cancelImageLoad();
  }
  // The layout chooses the point sizes, so the 17 and 13 from the constructor are only starting
  // values.
  for (ui::Label* label : {titleLab_}) label->setFont(ui::Font::systemFont(row.titlePoints));
  for (ui::Label* label : {numLab_, timeLab_, nameLab_}) label->setFont(ui::Font::systemFont(row.footerPoints));
  addRichLabel(titleLabel_, row.richTitle, row.titlePoints, "fr_forum_text4_normal_color");
  addRichLabel(contentLabel_, row.summary, row.summaryPoints, "fr_forum_text4_desc_normal_color");
  applyRowText(*titleLab_, row.title);
  applyRowText(*timeLab_, row.time);
  applyRowText(*nameLab_, row.name);
  applyRowText(*numLab_, row.replies);
  line_->setFrame(row.line);
}

}  // namespace hv
