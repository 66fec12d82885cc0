/*
 * The list sets its callbacks with setDelegate() and then calls setItems() for each notice, and
 * every tap passes the cell's current notice back through one of them.
 */
#pragma once
// A new-friend notice: who, their note, and one action button (the first the site offers). Taps go to the list.
#include <functional>

#include "api/HVFriendNoticeModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVFriendNoticeCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  // All rows have this height, whatever the notice holds.
  static constexpr double kHeight = 66;
  using Tap = std::function<void(const HVFriendNoticeModel&)>;
  // Either callback may be left empty; a tap on its view then does nothing.
  struct Delegate {
    Tap gotoDetail, gotoUserInfo;
  };

  explicit HVFriendNoticeCell(const std::string& reuseIdentifier);

  void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
  void setItems(const HVFriendNoticeModel& model);
  static double getCellHeightWithModel(const HVFriendNoticeModel&) { return kHeight; }
  // Left empty, so selecting a row does not change how it looks.
  void setSelected(bool, bool) override {}

  ui::ImageView* headImageView() const { return headImageView_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* descLabel() const { return descLabel_; }
  ui::Button* button() const { return button_; }

 private:
  Delegate delegate_;
  // A copy, so a tap does not depend on the list's own model still being there.
  HVFriendNoticeModel friendNoticeModel_;
  ui::ImageView* headImageView_;
  ui::Label* titleLabel_;
  ui::Label* descLabel_;
  ui::Button* button_;
};

}  // namespace hv
