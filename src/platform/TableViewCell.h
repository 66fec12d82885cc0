#pragma once
#include <functional>
#include <string>

#include "platform/View.h"

namespace ui {

class Label;

enum class TableViewCellSelectionStyle { None, Default };

// A row of a table: a content view filling it, an optional background and selected background, a separator
// line at its foot that the table shows or hides, and a lazily made text label for simple rows.
class TableViewCell : public View {
  Q_OBJECT

 public:
  static constexpr double kDefaultHeight = 44;

  explicit TableViewCell(std::string reuseIdentifier = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  View* contentView() const;  // made when first asked for, above the backgrounds
  Label* textLabel();

  View* backgroundView() const { return background_; }
  void setBackgroundView(View* view);  // takes ownership
  View* selectedBackgroundView() const { return selectedBackground_; }
  void setSelectedBackgroundView(View* view);  // takes ownership

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  // Rows override these to show their own pressed look (or none).
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  // Called when the table hands the cell out again from its reuse pool.
  virtual void prepareForReuse() {}

  // In a table's editing mode a delete button shows at the row's right end; `onDelete` runs when it is tapped.
  bool isEditing() const { return deleteButton_ != nullptr && !deleteButton_->isHidden(); }
  virtual void setEditing(bool editing, std::function<void()> onDelete = {});

  double separatorInsetLeft() const { return separatorInset_; }
  void setSeparatorInsetLeft(double inset);
  // The table's separator style and colour, applied to this row.
  void showSeparator(bool shown, const Color& color);

 private:
  void updateSelectedLook();
  void placeSeparator();

  std::string reuseIdentifier_;
  mutable View* content_ = nullptr;
  View* separator_;
  View* background_ = nullptr;
  View* selectedBackground_ = nullptr;
  Label* textLabel_ = nullptr;
  View* deleteButton_ = nullptr;
  std::function<void()> onDelete_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;
  double separatorInset_ = 15;
};

}  // namespace ui
