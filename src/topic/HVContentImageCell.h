#pragma once
#include <functional>
#include <memory>

#include "api/HVContentImageInfo.h"
#include "platform/Image.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
}

namespace hv {

// One picture of a post. Until the picture is at hand the row is 60 points high with a placeholder; once it
// arrives its height is kept on the item and the item's row is asked to reload.
class HVContentImageCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr double kPlaceholderHeight = 60;

  struct Layout {
    double height;
    ui::Rect button;
  };
  // From the item's kept height, its own picture or the memory cache, else the placeholder; keeps a height
  // learnt from the memory cache on the item.
  static Layout layoutFor(HVContentImageInfo& item);
  static double getContentImageHightWithItem(HVContentImageInfo& item);
  // The picture of the item's address held in memory.
  static std::optional<ui::Image> checkCacheImaheWithUrlString(const std::optional<std::string>& address);
  // The local picture of a row of a reply just sent.
  static std::optional<ui::Image> temporaryImage(const HVContentImageInfo& item);

  // heightKnown is told the item whose picture arrived after its row was laid out.
  HVContentImageCell(const std::string& reuseIdentifier, std::function<void(const HVContentImageInfo&)> heightKnown);
  void resetItem(std::shared_ptr<HVContentImageInfo> item);
  ui::Button* button() const { return btn_; }

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  void doPreviewBigImage();

  ui::Button* btn_;
  std::function<void(const HVContentImageInfo&)> heightKnown_;
  std::shared_ptr<HVContentImageInfo> item_;
};

}  // namespace hv
