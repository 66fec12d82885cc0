#pragma once
// The rows of the nearby topics: title, summary, distance, counts, author and an optional picture, in a card
// (85 pt) or flat (80 pt).
#include "api/HVSurroundTopicModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

// The parts both looks share, laid out for a content width.
class HVPeripheryTopicRowParts {
 public:
  HVPeripheryTopicRowParts(ui::View& parent, double width);
  void setItems(const HVSurroundTopicModel& topic);

  ui::Label* titleLabel;
  ui::Label* locationLabel;
  ui::Label* countLabel;
  ui::Label* userNameLabel;
  ui::Label* descLabel;
  ui::ImageView* imageView;

 private:
  double width_;
};

class HVPeripheryTopicListCardCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVPeripheryTopicListCardCell(const std::string& reuseIdentifier);
  static double getCellHeight() { return 85; }
  void setItems(const HVSurroundTopicModel& topic) { parts_->setItems(topic); }
  void setSelected(bool, bool) override {}
  const HVPeripheryTopicRowParts& parts() const { return *parts_; }

 private:
  std::unique_ptr<HVPeripheryTopicRowParts> parts_;
};

class HVPeripheryTopicListViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVPeripheryTopicListViewCell(const std::string& reuseIdentifier);
  static double getCellHeight() { return 80; }
  void setItems(const HVSurroundTopicModel& topic) { parts_->setItems(topic); }
  void setSelected(bool, bool) override {}
  const HVPeripheryTopicRowParts& parts() const { return *parts_; }

 private:
  std::unique_ptr<HVPeripheryTopicRowParts> parts_;
};

}  // namespace hv
