#pragma once
// A card of the picture wall's "image2" style: the author line, a tall picture, and a like button with its
// count for topics.
#include <memory>

#include "api/HVTopicModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "widgets/WFCollectionView.h"

namespace hv {

class HVTopicDetailFunctionHelper;

class HVTopicListBigPictureCell : public WFCollectionViewCell {
  Q_OBJECT

 public:
  // The frame's width is the column width; the card is 1 / 0.64 of it high.
  explicit HVTopicListBigPictureCell(const ui::Rect& frame);
  ~HVTopicListBigPictureCell() override;

  void setItems(const std::shared_ptr<HVTopicModel>& item, double colWidth);
  static double getHightWithItems(const HVTopicModel& item, double colWidth);

  void userIconBtnClick();
  // Asks for a login first; the like runs on the shared queue with the button off until it answers.
  void supportBtnClick();
  void resetSupportBtn();

  ui::Button* iconButton() const { return iconButton_; }
  ui::ImageView* iconImageView() const { return iconImageView_; }
  ui::Label* iconLab() const { return iconLab_; }
  ui::Label* timeLab() const { return timeLab_; }
  ui::ImageView* imageView() const { return imageView_; }
  ui::Button* supportBtn() const { return supportBtn_; }
  ui::Label* numLab() const { return numLab_; }

 private:
  ui::Button* iconButton_;
  ui::ImageView* iconImageView_;
  ui::Label* iconLab_;
  ui::Label* timeLab_;
  ui::ImageView* imageView_;
  ui::Button* supportBtn_;
  ui::ImageView* supportImage_;
  ui::Label* numLab_;
  std::shared_ptr<HVTopicModel> model_;
  std::shared_ptr<HVTopicDetailFunctionHelper> liking_;
};

}  // namespace hv
