#pragma once
// The header of an article: its title over the source and the date.
#include <memory>

#include "api/HVInfoTitleViewItem.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVInfoTitleViewCell : public ui::TableViewCell {
 public:
  // 78 points, or 88 when the title takes more than 28 points in 18-point type across the screen less 20.
  static double heightWithItem(const HVInfoTitleViewItem& item);

  explicit HVInfoTitleViewCell(const std::string& reuseIdentifier);
  // Lays the cell out for its height, then fills it.
  void setItems(const std::shared_ptr<HVInfoTitleViewItem>& item, double height);

  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* fromLabel() const { return fromLabel_; }
  ui::Label* dateLabel() const { return dateLabel_; }

 private:
  ui::ImageView* background_ = nullptr;
  ui::Label* titleLabel_ = nullptr;
  ui::Label* fromLabel_ = nullptr;
  ui::Label* dateLabel_ = nullptr;
};

}  // namespace hv
