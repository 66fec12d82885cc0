#pragma once
#include <memory>
#include <optional>
#include <string>

#include "api/HVMainTopicTitleModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class HVSmallIconLabel;

// The first row of page 1: the title band (title, mark, view and reply counts), the author line and the time.
// The title style "noTitle" leaves the band out.
class HVMainTopicTopTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;
    double band;
    ui::Rect title, mark, counts, time, avatar, name, level;
    bool showMark;
  };
  static Layout layoutFor(const HVMainTopicTitleModel& model, const std::optional<std::string>& titleStyle);
  static double getMainTopicTopHightWithItem(const HVMainTopicTitleModel& model,
                                             const std::optional<std::string>& titleStyle) {
    return layoutFor(model, titleStyle).height;
  }

  HVMainTopicTopTableViewCell(const std::string& reuseIdentifier, std::optional<std::string> titleStyle);
  void resetWithModel(std::shared_ptr<HVMainTopicTitleModel> model);

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  void userIconButtonCall();

  ui::View* titileBg_;
  ui::Label* title_;
  ui::ImageView* markImageView_;
  HVSmallIconLabel* hitsLabel_;
  ui::Label* timeLabel_;
  ui::Button* userIconBtn_;
  ui::Label* userName_;
  ui::Label* userTitle_;
  std::optional<std::string> titleStyle_;
  std::shared_ptr<HVMainTopicTitleModel> model_;
};

}  // namespace hv
