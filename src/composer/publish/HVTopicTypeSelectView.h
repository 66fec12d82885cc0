/*
 * Lets the member pick one of a board's topic types. The strip builds the chips in resetWithArray
 * and hands each a block that clears them all, so a chip needs to know nothing of its neighbours.
 */
#pragma once
// The topic-type strip: one chip per topic type of the board, wrapping, at most one selected.
#include <functional>
#include <optional>
#include <vector>

#include "core/HVfilterItem.h"
#include "platform/ImageView.h"

namespace ui {
class Label;
}

namespace hv {

class HVTopicTypeSelectItemView : public ui::ImageView {
  Q_OBJECT

 public:
  explicit HVTopicTypeSelectItemView(const ui::Rect& frame);
  void setHVfilterItemModel(const HVfilterItem& item);
  // The block runs at the start of a selection, before this chip is marked.
  void setSelectedBlock(std::function<void()> block) { block_ = std::move(block); }
  void doSelectedOption();
  void doNoSelectedOption();
  bool isSelected() const { return isSelected_; }
  const HVfilterItem& item() const { return item_; }
  ui::Label* label() const { return label_; }

 private:
  ui::Label* label_;
  std::function<void()> block_;
  bool isSelected_ = false;
  HVfilterItem item_;
};

class HVTopicTypeSelectView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kItemH = 30;
  // Rows start here, where the caption's label (10 plus 60 wide) ends.
  static constexpr double kFirstX = 70;

  explicit HVTopicTypeSelectView(const ui::Rect& frame);
  void resetWithArray(const std::vector<HVfilterItem>& items);
  std::optional<HVfilterItem> getSeletedModel() const;
  void clearSeletedState();
  const std::vector<HVTopicTypeSelectItemView*>& chips() const { return chips_; }

 private:
  std::vector<HVTopicTypeSelectItemView*> chips_;
};

}  // namespace hv
