#pragma once
#include <memory>

#include "api/HVReplyTopModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

// The first row of a reply: avatar, name, level title and floor.
class HVReplyTopCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVReplyTopCell(const std::string& reuseIdentifier);
  static double getReplyTopCellHight() { return 38; }
  void resetItem(std::shared_ptr<HVReplyTopModel> model);

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  void userIconButtonCall();

  ui::Button* userIcon_;
  ui::Label* userName_;
  ui::Label* userTitle_;
  ui::Label* position_;
  std::shared_ptr<HVReplyTopModel> model_;
};

// Loads an avatar address into a button, still even when the picture is animated.
void loadAvatar(ui::Button& button, const std::optional<std::string>& address);

}  // namespace hv
