#pragma once
#include <memory>
#include <string>
#include <vector>

#include "api/HVComponentModel.h"
#include "platform/Geometry.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVCustomBaseView;

// The proportions of one layout block under one row style: height as a share of the screen width, side,
// top-and-bottom and between-tile margins. Single precision, as the sizes are computed.
struct HVCustomLayoutArguments {
  float ratio = 0;
  float leftRightMargen = 0;
  float topBottomMargen = 0;
  float internalMargin = 0;
};

// One row of a custom page: a white card of layout blocks stacked top to bottom, with an optional header bar
// above or below them, and a 10-point gap after it. Every setItems builds the card anew.
class HVCustomTableViewCell : public ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr double kNewsRowHeight = 81;
  static constexpr double kHeaderHeight = 33;
  static constexpr double kGap = 10;

  explicit HVCustomTableViewCell(std::string reuseIdentifier);

  // Looked up by the row's style and the layout's code; all zero for a pair without values.
  static HVCustomLayoutArguments getArgumentsWithStyleLayoutModel(const HVComponentModel* row,
                                                                  const HVComponentModel* layout);
  static float getCellHeight(const HVComponentModel* row);
  // The tiles' frames in a block of that code, as many as are shown.
  static std::vector<ui::Rect> tileFrames(const std::string& code, const std::string& rowStyle, std::size_t count,
                                          const HVCustomLayoutArguments& args, float width, float height);
  // The separators the line style draws in a block of that code with that many tiles shown.
  static std::vector<ui::Rect> lineSeparators(const std::string& code, std::size_t count, float width, float height);

  void setSelected(bool, bool) override {}
  void setItems(const std::shared_ptr<HVComponentModel>& row);
  static HVCustomBaseView* getComponentView(const std::shared_ptr<HVComponentModel>& item);
  void onclickMoreItem();

  const HVCustomLayoutArguments& arguments() const { return arguments_; }
  ui::View* cellView() const { return cellView_; }
  const std::shared_ptr<HVComponentModel>& currentStyleLayoutModel() const { return currentStyleLayoutModel_; }

 private:
  // Adds the block of one layout below what the content holds, overlapping its top margin.
  void addBlock(ui::View& content, const HVComponentModel& row, const std::shared_ptr<HVComponentModel>& layout,
                bool last);
  ui::View* headerBar(const std::string& title, bool showMore, double line);

  HVCustomLayoutArguments arguments_;
  ui::View* cellView_ = nullptr;
  std::shared_ptr<HVComponentModel> currentStyleLayoutModel_;
};

}  // namespace hv
