/*
 * Declares a fixed-height row that keeps the conversation it was last given, so that a long press
 * can hand that same conversation to the list's handler.
 */
#pragma once
// One conversation: the partner's avatar and name, the last message's summary and an unread badge. A long press
// is reported once.
#include <functional>
#include <memory>

#include "api/HVPmModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVMsgUserListTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr double kHeight = 61;

  explicit HVMsgUserListTableViewCell(const std::string& reuseIdentifier);

  void setItems(const std::shared_ptr<HVPmModel>& model);
  // The model is ignored because all rows are equally tall, so a null pointer is fine here.
  static double getCellHeight(const HVPmModel*) { return kHeight; }
  // Replaces the earlier handler; an empty function turns reporting off, because the press checks
  // it first.
  void setLongClickItem(std::function<void(const std::shared_ptr<HVPmModel>&)> handler) {
    longClickItem_ = std::move(handler);
  }
  // Empty on purpose, so the base class's reaction to a selection change does not run.
  void setSelected(bool, bool) override {}

  ui::ImageView* headImageView() const { return headImageView_; }
  ui::Label* nameLabel() const { return nameLabel_; }
  ui::Label* msgLabel() const { return msgLabel_; }
  ui::Button* numberBtn() const { return numberBtn_; }

 private:
  // Empty until the first setItems; a long press before that reports nothing.
  std::shared_ptr<HVPmModel> currentPmModel_;
  std::function<void(const std::shared_ptr<HVPmModel>&)> longClickItem_;
  ui::ImageView* headImageView_;
  ui::Label* nameLabel_;
  ui::Label* msgLabel_;
  ui::Button* numberBtn_;
};

}  // namespace hv
