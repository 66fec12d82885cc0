/*
 * Declares a cell that can take either look and a thin subclass that fixes the card look;
 * setItems() can refill the same cell for one announcement after another.
 */
#pragma once
// Announcement rows: the card look (style "card") and the plain look (every other style).
#include "api/HVAnnoModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVPublicNoticeCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVPublicNoticeCell(const std::string& reuseIdentifier = "annoCell", bool card = false);

  void setItems(const HVAnnoModel& anno);
  static double getTopicListCellHight();
  // Does nothing, so selecting a row leaves its look alone.
  void setSelected(bool, bool) override {}

 protected:
  bool isCard() const { return card_ != nullptr; }
  void setHighlighted(bool highlighted, bool animated) override;

 private:
  // Null in the plain look; isCard() relies on that.
  ui::ImageView* card_ = nullptr;
  ui::Label* titleLabel_;
  ui::Label* userNickNameLabel_;
  ui::Label* lastReplyDateLabel_;
  ui::View* line_;
};

class HVPublicNoticeCardCell : public HVPublicNoticeCell {
  Q_OBJECT

 public:
  explicit HVPublicNoticeCardCell(const std::string& reuseIdentifier = "annoCell")
      : HVPublicNoticeCell(reuseIdentifier, true) {}
  // Hides the base version without overriding it: the class named in the call decides which height
  // comes back.
  static double getTopicListCellHight();
};

}  // namespace hv
