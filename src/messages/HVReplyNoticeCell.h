#pragma once
// A reply or mention notice: who wrote and when, what they wrote (with emoticons), the passage it answers in a
// bubble, and buttons to open the topic or reply. Taps go to the list.
#include <functional>
#include <memory>

#include "api/HVReplyNoticeModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVReplyNoticeCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  using Tap = std::function<void(const HVReplyNoticeModel&)>;
  struct Delegate {
    Tap gotoDetail, gotoReply, gotoUserInfo;
  };

  explicit HVReplyNoticeCell(const std::string& reuseIdentifier);

  void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
  void setItems(const HVReplyNoticeModel& model);
  static double getCellHeightWithModel(const HVReplyNoticeModel& model);
  void setSelected(bool, bool) override {}

  ui::ImageView* iconImg() const { return iconImg_; }
  ui::Label* userName() const { return userName_; }
  ui::Label* detailLal() const { return detailLal_; }
  ui::Button* detailBtn() const { return detailBtn_; }
  ui::Button* replyBtn() const { return replyBtn_; }
  ui::View* lineImg() const { return lineImg_; }
  ui::View* contentLal() const;

 private:
  void tap(const Tap HVReplyNoticeCell::Delegate::*which) const;

  Delegate delegate_;
  HVReplyNoticeModel mModel_;
  ui::ImageView* iconImg_;
  ui::Label* userName_;
  ui::Label* timeLal_;
  std::unique_ptr<ZLAttributedLabelEx> contentLal_;
  ui::Label* detailLal_;
  ui::ImageView* detailBg_;
  ui::Button* detailBtn_;
  ui::Button* replyBtn_;
  ui::ImageView* lineImg_;
};

}  // namespace hv
