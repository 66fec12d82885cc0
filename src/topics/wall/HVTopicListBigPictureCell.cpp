/*
 * Builds a card of fixed proportions once in its constructor and refills it each time the grid
 * hands it another topic. setItems stores the topic in model_, and the tap handlers read model_
 * when they run, so a tap acts on the topic shown at that moment. A like goes to
 * HVTopicDetailFunctionHelper with the button and its image, and its callback writes the topic's
 * count again through resetSupportBtn. Since the card may have been refilled in between, that
 * callback first compares the topic it was started for with model_.
 */
#include "topics/wall/HVTopicListBigPictureCell.h"

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"
#include "topics/wall/HVWallCardLayouts.h"

namespace hv {

HVTopicListBigPictureCell::HVTopicListBigPictureCell(const ui::Rect& frame) : WFCollectionViewCell(frame) {
  // The frames hang from the top and bottom edges, so the width must already be the column width
  // here: at 160 wide the card is 250 high, the picture runs from 45 to 208 and the button from
  // 218 to 240.
  const double W = frame.width(), H = bigPictureCardHeight(W);
  setH(H);
  setBackgroundColor(ui::Color::white());
  iconButton_ = new ui::Button(ui::Rect{10, 10, 25, 25});
  iconButton_->setBackgroundColor(ui::Color::clear());
  iconButton_->setClipsToBounds(true);
  iconButton_->setCornerRadius(3);
  iconButton_->addAction([this](ui::Control&) { userIconBtnClick(); }, ui::TouchUpInside);
  iconImageView_ = new ui::ImageView(iconButton_->bounds());
  iconImageView_->setClipsToBounds(true);
  iconImageView_->setCornerRadius(3);
  iconImageView_->setUserInteractionEnabled(false);
  iconButton_->addSubview(iconImageView_);
  iconLab_ = new ui::Label(ui::Rect{45, 10, W - 60, 13});
  iconLab_->setFont(ui::Font::systemFont(12));
  timeLab_ = makeRowLabel(9, "fr_forum_text4_other_normal_color");
  timeLab_->setFrame({45, 25, W - 60, 12});

  supportBtn_ = new ui::Button(ui::Rect{10, H - 32, 56, 22});
  supportBtn_->setEnlargeEdge(20, 10, 20, 20);
  const auto back = ui::Image::named("fr_forum_ico60_n.png");
  supportBtn_->setBackgroundImage(back, ui::StateNormal);
  supportBtn_->setBackgroundImage(back, ui::StateHighlighted);
  supportBtn_->addAction([this](ui::Control&) { supportBtnClick(); }, ui::TouchUpInside);
  supportImage_ = new ui::ImageView(ui::Image::named("fr_forum_ico61_n.png"));
  supportImage_->setFrame({8, 3, 16, 16});
  auto* word = new ui::Label(ui::Rect{33, 3.5, 16, 16});
  word->setText(HVLocalizedString("topicList_photo_support"));
  word->setFont(ui::Font::systemFont(12));
  word->setTextColor(ui::Color::gray());
  // Touches must reach the button underneath, so the two views on it take none.
  for (ui::View* v : std::initializer_list<ui::View*>{supportImage_, word}) {
    v->setUserInteractionEnabled(false);
    supportBtn_->addSubview(v);
  }
  numLab_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  numLab_->setFrame({W - 30, supportBtn_->y() + 3, 20, 16});
  imageView_ = new ui::ImageView(ui::Rect{0, 45, W, H - 87});
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  for (ui::View* v :
       std::initializer_list<ui::View*>{iconButton_, iconLab_, timeLab_, supportBtn_, numLab_, imageView_})
    addSubview(v);
}

HVTopicListBigPictureCell::~HVTopicListBigPictureCell() = default;

double HVTopicListBigPictureCell::getHightWithItems(const HVTopicModel&, double colWidth) {
  return bigPictureCardHeight(colWidth);
}

void HVTopicListBigPictureCell::setItems(const std::shared_ptr<HVTopicModel>& item, double colWidth) {
  model_ = item;
  setH(bigPictureCardHeight(colWidth));
  // Without a topic the old texts and picture stay, but model_ is already null, so a tap on the
  // avatar does nothing.
  if (!item) return;
  numLab_->setText(std::to_string(item->recommendAdd));
  numLab_->setHidden(numLab_->text() == "0");
  loadRowPicture(*imageView_, HVxgsizeReplacingBySmall(item->picPath));
  iconLab_->setText(item->userNickName.value_or(""));
  timeLab_->setText(relativeTime(item->lastReplyDate));
  // An animated avatar shows its first frame.
  ui::ImageView* avatar = iconImageView_;
  // A reused card may still be loading the previous topic's avatar; without the cancel that
  // picture could land on this one.
  avatar->cancelImageLoad();
  avatar->setImage(ui::Image::named("fr_forum_head"));
  avatar->setImageWithURL(item->userAvatar.value_or(""), ui::Image::named("fr_forum_head"),
                          [avatar](const ui::Image& image) {
                            if (image.isAnimated()) avatar->setImage(image.frameImage(0));
                          });
  supportBtn_->setHidden(item->sourceType != "topic");
  // The running like belongs to the card, not to the topic: a card refilled meanwhile keeps its
  // button off.
  supportBtn_->setEnabled(!liking_ || !liking_->isRunning());
}

void HVTopicListBigPictureCell::userIconBtnClick() {
  if (model_) HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(model_->userId);
}

void HVTopicListBigPictureCell::supportBtnClick() {
  if (liking_ && liking_->isRunning()) return;
  // The callback keeps its own reference to the topic, so the comparison with model_ holds even
  // after the card has moved on.
  auto liked = model_;
  liking_ = HVTopicDetailFunctionHelper::likeTopicOfCard(liked, *supportBtn_, *supportImage_, [this, liked] {
    if (model_ == liked) resetSupportBtn();
  });
}

void HVTopicListBigPictureCell::resetSupportBtn() {
  if (!model_) return;
  numLab_->setText(wallSupportText(model_->recommendAdd));
  numLab_->sizeToFit();
  numLab_->setHidden(numLab_->text() == "0");
}

}  // namespace hv
