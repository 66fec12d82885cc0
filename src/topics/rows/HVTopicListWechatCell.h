#pragma once
// The picture feed row ("imageSudoku"): avatar and name, the topic's text with emoticons, its pictures as a
// grid, time, place and counts, and a link to the topic's board.
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVFeedRowParts.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVSudokuView;

class HVTopicListWechatCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListWechatCell(const std::string& reuseIdentifier = "HVTopicListWechatCell");

  void resetWithItem(HVTopicModel& topic, const HVComponentModel* componentModel, bool isTopicList);
  // Measured once per topic and kept on it.
  static double getWeChatCellHightWithItem(HVTopicModel& topic, const HVComponentModel* componentModel);
  void setSelected(bool, bool) override {}
  void setHighlighted(bool highlighted, bool) override;

  HVSudokuView* sudokuView() const { return sudokuView_; }

 private:
  ui::ImageView* viewBG_;
  ui::Label* userName_;
  ui::Label* timeLabel_;
  ui::Label* locationLabel_;
  ui::View* line_;
  std::unique_ptr<ZLAttributedLabelEx> textLabel_;
  HVSudokuView* sudokuView_ = nullptr;
  std::unique_ptr<HVFeedRowParts> parts_;
};

// Whether a list's extra parameters name one board (its rows then leave out their board link).
bool isListOfOneBoard(const HVComponentModel* componentModel);

}  // namespace hv
