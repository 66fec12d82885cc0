#pragma once
// Board list rows (one board, or two side by side) in a flat or card look, and the category header.
#include <string>

#include "api/HVBoardListTableItem.h"
#include "api/HVBoardListTwoTableItem.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

// Shared by the board lists and the followed boards pane.
class HVBoardListTableViewCellDelegate {
 public:
  virtual ~HVBoardListTableViewCellDelegate() = default;
  virtual void buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) = 0;
  virtual void buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem& item) = 0;
};

class HVBoardListSectionView : public ui::View {
  Q_OBJECT

 public:
  HVBoardListSectionView(const ui::Rect& frame, const std::string& sectionTitle, bool card);
  void setFirstCardCell(double y);
  ui::Label* sectionTitle() const { return sectionTitle_; }

 private:
  ui::ImageView* bgCardImageView_;
  ui::ImageView* bgImageView_;
  ui::Label* sectionTitle_;
};

// One side of a row: icon, title, date and today's count.
struct HVBoardSide {
  ui::Button* button = nullptr;
  ui::ImageView* icon = nullptr;
  ui::Label* title = nullptr;
  ui::Label* date = nullptr;
  ui::Label* number = nullptr;
};

class HVBoardListTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  HVBoardListTableViewCell(const std::string& reuseIdentifier, int type);
  static double getBoardListOneCellHight() { return 68; }
  void setValuesWithCellItem(const HVBoardListTableItem& item);
  void setDelegate(HVBoardListTableViewCellDelegate* delegate) { delegate_ = delegate; }
  void buttonClickUp();
  void setSelected(bool, bool) override {}

 private:
  HVBoardListTableItem cellItem_;
  bool hasItem_ = false;
  int type_;
  HVBoardSide side_;
  ui::ImageView* cardBg_ = nullptr;
  ui::View* wireLine_;
  HVBoardListTableViewCellDelegate* delegate_ = nullptr;
};

class HVBoardListTwoTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  HVBoardListTwoTableViewCell(const std::string& reuseIdentifier, int type);
  static double getBoardListTwoCellHight() { return 68; }
  static double getCardBoardListTwoCellHight() { return 60; }
  void setValuesWithCellTwoItem(const HVBoardListTwoTableItem& item);
  void setDelegate(HVBoardListTableViewCellDelegate* delegate) { delegate_ = delegate; }
  void leftClickUp();
  void rightClickUp();
  // Up to 9999 as is; then ten-thousands or hundred-millions with their word and "+".
  static std::string dealWithNumber(long long number);

 private:
  void fillSide(HVBoardSide& side, const HVBoardListTableItem& item, double half, bool right);

  HVBoardListTwoTableItem cellItem_;
  int style_;
  HVBoardSide left_, right_;
  ui::ImageView* cardBg_ = nullptr;
  HVBoardListTableViewCellDelegate* delegate_ = nullptr;
};

// Cuts a label's text character by character until it fits the label's width; no ellipsis.
void dealWithLable(ui::Label& label);
// The date text of a board: redirect, last post time, or none.
std::string boardDateText(const HVBoardListTableItem& item, bool withPrefix);
// Opens a board: its redirect address in the browser, else the delegate's board page.
void openBoard(const HVBoardListTableItem& item, HVBoardListTableViewCellDelegate* delegate);

}  // namespace hv
