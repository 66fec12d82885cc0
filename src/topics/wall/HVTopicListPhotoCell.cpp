/*
 * Fills a recyclable wall card from the frames and the title text that layoutPhotoCard works out.
 * getHightWithItems asks the same function for the height, so the space the grid reserves matches
 * what setItems draws as long as both get the same topic and column width. The constructor makes
 * and styles the views; setItems places them.
 */
#include "topics/wall/HVTopicListPhotoCell.h"

#include "core/HVGlobal.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"
#include "topics/wall/HVWallCardLayouts.h"

namespace hv {

HVTopicListPhotoCell::HVTopicListPhotoCell(const ui::Rect& frame) : WFCollectionViewCell(frame) {
  setBackgroundColor(ui::Color::white());
  setCornerRadius(4);
  bgImageView_ = new ui::ImageView(bounds());
  bgImageView_->setImage(stretchableImage("fr_forum_card_bg2.png"));
  imageView_ = new ui::ImageView();
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  lookBg_ = new ui::ImageView(ui::Image::named("fr_forum_picture_comment_icon"));
  lookNum_ = new ui::Label();
  lookNum_->setTextColor(ui::Color::white());
  lookNum_->setTextAlignment(ui::TextAlignment::Center);
  lookNum_->setFont(ui::Font::systemFont(12));
  // The number sits inside the badge, so card.hits is measured from the badge's corner, not the
  // card's.
  lookBg_->addSubview(lookNum_);
  titleLabel_ = new HVUILabel();
  titleLabel_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  titleLabel_->setFont(ui::Font::systemFont(11));
  titleLabel_->setNumberOfLines(0);
  iconLab_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  timeLabel_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  // These three keep their distance to the bottom edge when the card's height changes.
  for (ui::View* v : std::initializer_list<ui::View*>{titleLabel_, iconLab_, timeLabel_})
    v->setAutoresizingMask(ui::FlexibleTopMargin);
  for (ui::View* v :
       std::initializer_list<ui::View*>{bgImageView_, imageView_, lookBg_, titleLabel_, iconLab_, timeLabel_})
    addSubview(v);
}

double HVTopicListPhotoCell::getHightWithItems(const HVTopicModel& item, double colWidth) {
  return layoutPhotoCard(colWidth, item).height;
}

void HVTopicListPhotoCell::setItems(const std::shared_ptr<HVTopicModel>& item, double colWidth) {
  item_ = item;
  // Without a topic the card keeps its former size and content.
  if (!item) return;
  const auto card = layoutPhotoCard(colWidth, *item);
  // A card back from the grid's pool has no frame yet; it will stand in a column.
  setSize({colWidth, card.height});
  // The size has to be set before the frames: the background takes w() and h() from it, and a
  // later change of height would shift the labels with the flexible top margin.
  bgImageView_->setFrame({0, 0, w(), h()});
  imageView_->setFrame(card.picture);
  imageView_->setCornerMask(ui::RectCornerTopLeft | ui::RectCornerTopRight, 4);
  loadRowPicture(*imageView_, HVxgsizeReplacingBySmall(item->picPath));
  lookBg_->setFrame(card.badge);
  lookNum_->setFrame(card.hits);
  lookNum_->setText(wallHitsText(item->hits));
  titleLabel_->setFrame(card.title);
  titleLabel_->setText(card.titleText);
  iconLab_->setFrame(card.author);
  iconLab_->setText(item->userNickName.value_or(""));
  timeLabel_->setFrame(card.time);
  timeLabel_->setText(relativeTime(item->lastReplyDate));
}

}  // namespace hv
