#pragma once
// A card of the picture wall's "image" style: the picture with its hit badge, the title, author and time.
#include <memory>

#include "api/HVTopicModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "widgets/HVSmallLabels.h"
#include "widgets/WFCollectionView.h"

namespace hv {

class HVTopicListPhotoCell : public WFCollectionViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListPhotoCell(const ui::Rect& frame);

  void setItems(const std::shared_ptr<HVTopicModel>& item, double colWidth);
  static double getHightWithItems(const HVTopicModel& item, double colWidth);

  ui::ImageView* bgImageView() const { return bgImageView_; }
  ui::ImageView* imageView() const { return imageView_; }
  ui::Label* lookNum() const { return lookNum_; }
  HVUILabel* titleLabel() const { return titleLabel_; }
  ui::Label* iconLab() const { return iconLab_; }
  ui::Label* timeLabel() const { return timeLabel_; }

 private:
  ui::ImageView* bgImageView_;
  ui::ImageView* imageView_;
  ui::ImageView* lookBg_;
  ui::Label* lookNum_;
  HVUILabel* titleLabel_;
  ui::Label* iconLab_;
  ui::Label* timeLabel_;
  std::weak_ptr<HVTopicModel> item_;
};

}  // namespace hv
