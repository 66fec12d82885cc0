#pragma once
// The board row with a follow button of the split board list and its followed pane, the pane's recommended
// header, and the follow request both send.
#include <functional>
#include <memory>

#include "api/HVBaseModel.h"
#include "api/HVBoardListTableItem.h"
#include "core/HVOwner.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/boards/HVBoardListTableViewCell.h"
#include "widgets/HVSmallIconLabel.h"

namespace hv {

class HVBoardListSplitCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVBoardListSplitCell(const std::string& reuseIdentifier);
  // 68 for the last board of a section, else 58.
  static double getsplitCellHightWithItem(const HVBoardListTableItem& item) { return item.isLastRow ? 68 : 58; }
  void setValuesWithCellItem(const HVBoardListTableItem& item);
  void setDelegate(HVBoardListTableViewCellDelegate* delegate) { delegate_ = delegate; }
  // The row's tap: a redirect board's address in the browser, else the board page.
  void buttonClickUp() { openBoard(cellItem_, delegate_); }
  // The follow button: behind the login gate.
  void addAttention();
  ui::Button* followButton() const { return addAttention_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  HVSmallIconLabel* imageLabel1() const { return imageLabel1_; }
  HVSmallIconLabel* imageLabel2() const { return imageLabel2_; }
  const HVBoardListTableItem& item() const { return cellItem_; }

 private:
  HVBoardListTableItem cellItem_;
  ui::ImageView* boardIcon_;
  ui::Label* titleLabel_;
  HVSmallIconLabel* imageLabel1_;
  HVSmallIconLabel* imageLabel2_;
  ui::Button* addAttention_;
  HVBoardListTableViewCellDelegate* delegate_ = nullptr;
};

// The header of the recommended boards.
class HVBoardListSplitTitleCell : public ui::View {
  Q_OBJECT

 public:
  explicit HVBoardListSplitTitleCell(double width);
  static double getBoardListCellHightWithHasAttention(bool) { return 32; }
  ui::Label* titleLabel() const { return titleLabel_; }

 private:
  ui::Label* titleLabel_;
};

// Follows the board, or stops following it when it is followed (request code 48, "fid"), on the shared queue;
// the completion runs on the main thread while the owner lives.
void sendBoardFollow(const HVOwner& owner, const HVBoardListTableItem& board,
                     std::function<void(std::shared_ptr<HVBaseModel>)> completion);
// The toast of a follow change: the done text when it succeeded, else the reply's text.
void toastBoardFollow(const HVBaseModel* reply, bool wasFollowed);

}  // namespace hv
