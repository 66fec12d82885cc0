#pragma once
#include <memory>
#include <vector>

#include "api/HVMainTopicRateModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace hv {

// The rating table of the main post: a title band with the rate button, then either a no-ratings notice or
// the column heads, the rows (a total first when there is one) and a band with the show-all button. A cell is
// filled once: the page makes a new one each time the row shows.
class HVMainTopicRateCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Cell {
    ui::Rect frame;
    std::string text;
    const char* color;
  };
  // Everything placed from one running y, so the height is where the content ends.
  struct Layout {
    double height;
    std::vector<Cell> heads, texts;
    double bottomBandY, lineY;
  };
  static Layout layoutFor(const HVMainTopicRateModel& model);
  static double getRateHeightWithCellItem(const HVMainTopicRateModel& model) { return layoutFor(model).height; }

  explicit HVMainTopicRateCell(const std::string& reuseIdentifier);
  void setRateValuesWithCellItem(std::shared_ptr<HVMainTopicRateModel> model);
  ui::Button* rateButton() const { return reteButton_; }
  ui::Button* showAllButton() const { return showAll_; }

 private:
  void drawLineWithHeight();

  ui::View* cellView_;
  ui::ImageView* lineBottom_;
  ui::Button* reteButton_;
  ui::View* bottomView_;
  ui::Button* showAll_;
  ui::View* noDataView_;
  std::shared_ptr<HVMainTopicRateModel> cellItem_;
};

}  // namespace hv
