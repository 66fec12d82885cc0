#pragma once
// The flat topic row: title, summary, an optional thumbnail left or right, the footer line and a mark.
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

class HVTopicListTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListTableViewCell(const std::string& reuseIdentifier = "Flatcell");

  void setItems(const HVTopicModel& topic, const HVComponentModel* componentModel);
  static double getTopicListCellHightWithModel(const HVTopicModel& topic, const HVComponentModel* componentModel);
  void setSelected(bool, bool) override {}
  void setHighlighted(bool highlighted, bool animated) override;

 private:
  ui::ImageView* viewBG_;
  ui::Label* titleLabel_;
  ui::Label* subjectLabel_;
  ui::View* line_;
  ui::ImageView* imageBtn_;
  std::unique_ptr<HVRowFooterViews> footer_;
  ui::View* topicIcon_;
};

}  // namespace hv
