#pragma once
// The drop-down of a board's classifications under the board page's title: one 45-pt row each, six visible at
// most, the rest scrolled. It only reports the chosen item; the board page filters.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/HVfilterItem.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"

namespace ui {
class Button;
}

namespace hv {

class HVfilterView : public ui::ImageView {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 45;
  static constexpr int kVisibleRows = 6;

  HVfilterView(const ui::Rect& frame, std::vector<HVfilterItem> items);

  // Called with the tapped row's item.
  std::function<void(const HVfilterItem*)> buttonCall;

  ui::ScrollView* scrollView() const { return scrollView_; }
  const std::vector<HVfilterItem>& items() const { return itemsArr_; }

 private:
  void loadListItems(std::vector<HVfilterItem> items);
  ui::Button* getListButtonWithTitle(const std::string& title);
  void addLineInScrollViewWithFrame(const ui::Rect& frame, const ui::Image& image);
  void tapped(int index);

  ui::ScrollView* scrollView_;
  std::vector<HVfilterItem> itemsArr_;
};

// A filter item's name or id as text: strings as they stand, numbers written out, anything else absent.
std::optional<std::string> filterText(const std::optional<boost::json::value>& value);

}  // namespace hv
