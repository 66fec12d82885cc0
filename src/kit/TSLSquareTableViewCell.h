#pragma once
#include "framework/HVKitViews.h"
#include "platform/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace hv {

// A square row: icon, title, arrow and a foot line that the last row of a section leaves out.
class TSLSquareTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char* kReuseIdentifier = "Cell";
  static constexpr double kRowHeight = 50;

  TSLSquareTableViewCell();

  void setModel(const TSLSquareViewModel& model, bool isLastRow);
  void setSelected(bool selected, bool animated) override;

  ui::ImageView* iconView() const { return iconView_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::ImageView* arrowView() const { return arrowView_; }
  ui::ImageView* lineView() const { return lineView_; }
  // The picture a row type shows from the app; empty for the types whose icon comes with the row.
  static const char* builtInIcon(int type);

 private:
  void loadIcon(const TSLSquareViewModel& model);

  ui::ImageView* iconView_;
  ui::Label* titleLabel_;
  ui::ImageView* arrowView_;
  ui::ImageView* lineView_;
};

}  // namespace hv
