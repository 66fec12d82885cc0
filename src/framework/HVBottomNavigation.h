#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVModuleModel.h"
#include "platform/ImageView.h"

namespace ui {
class Button;
}

namespace hv {

// One tab button's data; a quick-publish item has only its module.
struct HVBottomNavigationItem {
  std::optional<std::string> title;
  std::shared_ptr<HVModuleModel> model;
  std::optional<std::string> normalImage;
  std::optional<std::string> highlightImage;
};

// The app's bottom bar: one slot per item with its icon and title. Tabs whose module is a single user or
// message component ask the login gate first.
class HVBottomNavigation : public ui::ImageView {
  Q_OBJECT
 public:
  static constexpr double kHeight = 50;

  HVBottomNavigation(const ui::Rect& frame, std::vector<HVBottomNavigationItem> items);

  void setSelectedBlock(std::function<void(int index)> block) { selectedBlock_ = std::move(block); }
  // Selects a tab as a tap would, login gate included.
  void selectedNav(int index);

  const std::vector<ui::Button*>& buttonArray() const { return buttons_; }
  ui::Button* hilightBtn() const { return hilight_; }
  // The slot of the quick-publish item and its item, when there is one.
  std::optional<double> fastpostSlotX() const { return fastpostX_; }
  const HVBottomNavigationItem* fastpostItem() const { return fastpostItem_ ? &*fastpostItem_ : nullptr; }
  double slotWidth() const;

 private:
  void loadItems();
  ui::Button* getButtonWithFrame(const ui::Rect& frame, const HVBottomNavigationItem& item);
  void changeButtonStyle(ui::Button* button);
  void buttonDidSelected(int index);

  std::vector<HVBottomNavigationItem> items_;
  std::vector<ui::Button*> buttons_;
  ui::Button* hilight_ = nullptr;
  std::function<void(int)> selectedBlock_;
  std::optional<double> fastpostX_;
  std::optional<HVBottomNavigationItem> fastpostItem_;
};

}  // namespace hv
