/*
 * Provides the row and the section title of the split board list, and carries out follow changes.
 * A cell is laid out once in its constructor; setValuesWithCellItem then fills it and keeps a copy
 * of the board, which later taps pass to the delegate. The list that receives a follow tap calls
 * sendBoardFollow and gives the reply to toastBoardFollow, so the cell itself sends no request.
 */
#include "topics/boards/HVBoardListSplitCell.h"

#include "api/HVTopicDetailService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Screen.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

// Leaves out 84/320 of the screen's width: 236 points remain of 320, and 472 of 640.
double rightWidth() {
  const double W = ui::Screen::main().bounds().width();
  return W - W * 84 / 320;
}

std::string countText(const std::optional<boost::json::value>& count) {
  // The formatter takes a pointer, hence the address of the value inside the optional; an absent
  // count reads as zero.
  return count ? dealWithNSStringNumberToFloatType(&*count) : "0";
}

}  // namespace

HVBoardListSplitCell::HVBoardListSplitCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double w = rightWidth();
  setFrame({0, 0, w, 58});
  setBackgroundColor({});
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  // The tap area stops where the follow button begins. With a width of 236 it covers 0 to 172, and
  // the button covers 172 to 224.
  auto* tap = new ui::Button(ui::Rect{0, 0, w - 64, 58});
  tap->addTarget(
      this, [this](ui::Control&) { buttonClickUp(); }, ui::TouchUpInside);
  addAttention_ = new ui::Button(ui::Rect{w - 64, 15, 52, 28});
  addAttention_->setBackgroundImage(ui::Image::named("fr_forum_channel2_attention.png"));
  addAttention_->setBackgroundImage(ui::Image::named("fr_forum_channel2_cancel.png"), ui::StateSelected);
  addAttention_->setTitle(HVLocalizedString("board_list_split_add"));
  addAttention_->setTitle(HVLocalizedString("board_list_split_delete"), ui::StateSelected);
  addAttention_->setTitleColor(ui::Color::white());
  addAttention_->setTitleColor(ui::Color::skin("fr_forum_board_ohter_normal_color"), ui::StateSelected);
  addAttention_->titleLabel()->setFont(ui::Font::systemFont(16));
  addAttention_->addTarget(
      this, [this](ui::Control&) { addAttention(); }, ui::TouchUpInside);
  boardIcon_ = new ui::ImageView(ui::Rect{8, 10, 48, 48});
  boardIcon_->setCornerRadius(5);
  boardIcon_->setClipsToBounds(true);
  titleLabel_ = makeRowLabel(16, "fr_forum_board_title_normal_color");
  // The title ends at w - 76, which leaves 12 points before the follow button.
  titleLabel_->setFrame({66, 16, w - 142, 20});
  const auto counts = ui::Color::skin("fr_forum_board_ohter_normal_color");
  // Both count labels share one frame, so only one of them may be visible at a time.
  imageLabel1_ = new HVSmallIconLabel({58, 40, w - 142, 14}, counts, {"fr_forum_channel2_icon1.png"});
  imageLabel2_ = new HVSmallIconLabel({58, 40, w - 142, 14}, counts,
                                      {"fr_forum_channel2_icon1.png", "fr_forum_channel2_icon2.png"});
  imageLabel2_->setHidden(true);
  for (ui::View* v :
       std::initializer_list<ui::View*>{tap, addAttention_, boardIcon_, titleLabel_, imageLabel1_, imageLabel2_})
    contentView()->addSubview(v);
  // These views lie above the tap button, so they must not take touches themselves or a tap on the
  // icon or text would not open the board.
  for (ui::View* v : std::initializer_list<ui::View*>{boardIcon_, titleLabel_, imageLabel1_, imageLabel2_})
    v->setUserInteractionEnabled(false);
}

void HVBoardListSplitCell::setValuesWithCellItem(const HVBoardListTableItem& item) {
  // A copy, because taps come later, when the caller's list may already have been replaced.
  cellItem_ = item;
  loadRowPicture(*boardIcon_, item.Icon, ui::Image::named("fr_forum_add_new_img"));
  titleLabel_->setText(item.boardTitle);
  titleLabel_->setW(w() - 142);
  const std::string today = countText(item.todayCount), followers = countText(item.favNum);
  // The setting picks the label: followers and today's count, or followers alone. The order of the
  // texts must match the order of the icons given in the constructor.
  const bool summary = HVUserData::sharedInstance().userSettings().boardSummaryShow();
  imageLabel1_->setHidden(summary);
  imageLabel2_->setHidden(!summary);
  if (summary) {
    imageLabel2_->setWithWeight(5, {followers, today});
  } else {
    imageLabel1_->setText({followers});
  }
  // The selected state brings the cancel picture and the delete title set up in the constructor.
  addAttention_->setSelected(item.isFocus);
  dealWithLable(*titleLabel_);
}

void HVBoardListSplitCell::addAttention() {
  // When a login is needed the tap ends here, and the delegate hears nothing.
  if (HVNavigationHelper::cheakNeedLogin()) return;
  if (delegate_) delegate_->buttonClickChangeAttentionWithBoardListItem(cellItem_);
}

HVBoardListSplitTitleCell::HVBoardListSplitTitleCell(double width) : ui::View({0, 0, width, 32}) {
  setBackgroundColor(ui::Color::white());
  titleLabel_ = makeRowLabel(12, "fr_forum_board_ohter_normal_color");
  titleLabel_->setFrame({8, 32 - 22, 80, 12});
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(HVLocalizedString("board_list_split_attention"));
  const double t = hairline(ui::Screen::main().bounds().width());
  auto* wire = makeContentsView("fr_forum_wire.png");
  // Placed at 32 - t so that the line's lower edge meets the bottom of the view whatever its
  // thickness.
  wire->setFrame({0, 32 - t, width, t});
  addSubview(titleLabel_);
  addSubview(wire);
}

void sendBoardFollow(const HVOwner& owner, const HVBoardListTableItem& board,
                     std::function<void(std::shared_ptr<HVBaseModel>)> completion) {
  // Read now and captured by value, because the operation may run after the caller's board
  // reference has ceased to be valid. The shared pointer likewise keeps the service alive until
  // the operation is finished with it.
  const bool followed = board.isFocus;
  const std::string order = std::to_string(HVUserData::sharedInstance().userSettings().postlistOrderby() ? 1 : 0);
  auto service = std::make_shared<HVTopicDetailService>(std::nullopt, board.boardId.value_or(""), std::nullopt, order);
  auto op = HVInvocationOperation::create(
      owner,
      [service, followed] {
        // The state before the tap decides the call: a followed board is removed, any other is
        // added.
        return followed ? service->deleteFavourWithType("fid") : service->addFavourWithType("fid");
      },
      std::move(completion));
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void toastBoardFollow(const HVBaseModel* reply, bool wasFollowed) {
  // Success needs both a reply and its rs flag, and the message follows the old state, so true
  // shows the removal text. A failure shows the reply's own error text; with no reply or no such
  // text, nothing appears.
  if (reply && reply->rs) {
    HVAlertViewShowWithTitleAutoDismiss(
        HVLocalizedString(wasFollowed ? "board_list_split_delete_ok" : "board_list_split_add_ok"), 1);
  } else if (reply && reply->errorInfo) {
    HVAlertViewShowWithTitleAutoDismiss(*reply->errorInfo, 1);
  }
}

}  // namespace hv
