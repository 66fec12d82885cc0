#pragma once
// The card topic row: a card inset 7 pt with title, an optional big picture, summary and footer.
#include "api/HVComponentModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVTopicRowLayouts.h"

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
  ui::Label* userNickNameLabel_;
  ui::Label* lastReplyDateLabel_;
  ui::Label* replyNum_;
  ui::ImageView* replyBtn_;
  ui::Label* hitsLab_;
  ui::ImageView* hitsBtn_;
  ui::View* topicIcon_;
  ui::View* line_;
};

}  // namespace hv
