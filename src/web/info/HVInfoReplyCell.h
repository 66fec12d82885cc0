#pragma once
// One comment under an article: the author's picture and name, the body, the time and a quote button.
#include "api/HVInfoReplyMode.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "web/info/HVInfoReplyContent.h"

namespace hv {

class HVInfoReplyCellDelegate {
 public:
  virtual ~HVInfoReplyCellDelegate() = default;
  virtual void buttonClickUserCenterWithInfoReplyTableItem(const HVInfoReplyMode& item) = 0;
  virtual void buttonClickQuoteWithInfoReplyTableItem(const HVInfoReplyMode& item) = 0;
  virtual void buttonClickUserToLogin() = 0;
};

class HVInfoReplyCell : public ui::TableViewCell {
 public:
  // The row of a comment: 65 above its body, 30 below.
  static double heightWithItem(const HVInfoReplyMode& item);

  explicit HVInfoReplyCell(const std::string& reuseIdentifier);
  // Fills the cell and answers its height.
  double setInfoReplyItem(const HVInfoReplyMode& item);
  void setSelected(bool, bool) override {}

  void doUserCenter();
  void doQuote();

  HVInfoReplyCellDelegate* delegate = nullptr;  // not owned
  ui::Button* avatarButton() const { return avatarButton_; }
  ui::Label* nameLabel() const { return nameLabel_; }
  ui::Label* timeLabel() const { return timeLabel_; }
  ui::Button* quoteButton() const { return quoteButton_; }
  HVInfoReplyContent* body() const { return body_; }

 private:
  HVInfoReplyMode item_;
  ui::Button* avatarButton_ = nullptr;
  ui::Label* nameLabel_ = nullptr;
  HVInfoReplyContent* body_ = nullptr;
  ui::Label* timeLabel_ = nullptr;
  ui::Button* quoteButton_ = nullptr;
  ui::View* quoteIcon_ = nullptr;
  ui::View* separator_ = nullptr;
};

}  // namespace hv
