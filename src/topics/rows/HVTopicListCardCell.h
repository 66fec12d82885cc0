#pragma once
// The card topic row: a card inset 7 pt with title, an optional big picture, summary and footer.
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

class HVTopicListCardCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListCardCell(const std::string& reuseIdentifier = "cell");

  void setItems(const HVTopicModel& topic, const HVComponentModel* componentModel);
  static double getTopicListCellHightWithItem(const HVTopicModel& topic, const HVComponentModel* componentModel);
  void setSelected(bool, bool) override {}
  void setHighlighted(bool highlighted, bool) override { cardBgImage_->setHighlighted(highlighted); }

 private:
  ui::ImageView* cardBgImage_;
  ui::Label* titleLabel_;
  ui::Label* subjectLabel_;
  ui::ImageView* imageBtn_;
  std::unique_ptr<HVRowFooterViews> footer_;
  ui::View* topicIcon_;
  ui::View* line_;
};

}  // namespace hv
