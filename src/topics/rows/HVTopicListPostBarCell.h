#pragma once
// The post-bar row ("tieba"): a card under a 10-pt gap with a small avatar, name, gender and time, the topic's
// text across the width, up to three square pictures and the counts.
#include <memory>
#include <string>
#include <vector>

#include "api/HVComponentModel.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVFeedRowParts.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVTopicListPostBarCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListPostBarCell(const std::string& reuseIdentifier = "HVTopicListTiebaCell");

  void resetWithItem(HVTopicModel& topic, const HVComponentModel* componentModel, bool isTopicList);
  // Measured on every call and kept on the topic.
  static double getPostBarCellHightWithItem(HVTopicModel& topic, const HVComponentModel* componentModel);
  void setSelected(bool, bool) override {}
  void setHighlighted(bool highlighted, bool) override;

  ui::View* picImageBox() const { return picImageBox_; }

 private:
  void loadPicImageWithModel(const HVPostBarRowLayout& row, const HVTopicModel& topic);
  void onclickItem(int index) const;

  ui::ImageView* viewBG_;
  ui::Label* iconName_;
  ui::Label* timeLab_;
  ui::View* line_;
  std::unique_ptr<ZLAttributedLabelEx> titleLab_;
  ui::View* picImageBox_ = nullptr;
  std::vector<std::string> imageList_;
  std::unique_ptr<HVFeedRowParts> parts_;
};

}  // namespace hv
