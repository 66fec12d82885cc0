#pragma once
#include <memory>
#include <optional>
#include <string>

#include "api/HVContentUrlInfo.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
}  // namespace ui

namespace hv {

class HVUnderLineLabel;

// One link of a post: blue underlined text; a tap opens a thread of the site on a topic page, anything else
// in the browser.
class HVUrlInfoCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;
    ui::Rect label;  // also the tap area
  };
  static Layout layoutFor(const HVContentUrlInfo& item);
  static double getUrlCellHightWithItems(const HVContentUrlInfo& item) { return layoutFor(item).height; }

  explicit HVUrlInfoCell(const std::string& reuseIdentifier);
  void setListStyle(std::optional<std::string> style) { style_ = std::move(style); }
  const std::optional<std::string>& style() const { return style_; }
  void setItems(std::shared_ptr<HVContentUrlInfo> item);
  HVUnderLineLabel* label() const { return label_; }

 private:
  void urlButtonClick();

  HVUnderLineLabel* label_;
  ui::Button* btn_;
  std::shared_ptr<HVContentUrlInfo> item_;
  std::optional<std::string> style_;
};

}  // namespace hv
