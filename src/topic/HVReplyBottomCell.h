#pragma once
#include <memory>

#include "api/HVReplyBottomModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

class HVTopicDetailLocation;

// The last row of a reply: time, location, reply and more buttons, divider.
class HVReplyBottomCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  // Where everything goes for a model; the height is the row's.
  struct Layout {
    double height;
    ui::Rect line, more, reply, time, location;
    bool showLocation, showButtons;
  };
  static Layout layoutFor(const HVReplyBottomModel& model);
  static double getReplyBottomCellHightWithItem(const HVReplyBottomModel& model) { return layoutFor(model).height; }

  explicit HVReplyBottomCell(const std::string& reuseIdentifier);
  void resetItem(std::shared_ptr<HVReplyBottomModel> model);
  ui::Button* replyButton() const { return replyBtn_; }

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  HVTopicDetailLocation& locationView();
  void doReplyTopic();
  void moreButtonClick();

  ui::View* line_;
  ui::Button* replyBtn_;
  ui::Button* moreBtn_;
  ui::Label* timeLabel_;
  HVTopicDetailLocation* locationView_ = nullptr;
  std::shared_ptr<HVReplyBottomModel> model_;
};

}  // namespace hv
