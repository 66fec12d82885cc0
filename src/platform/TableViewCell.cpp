/*
 * Builds a table row as a stack of subviews: backgrounds lowest, content above them, the separator
 * over both. The content view, text label and delete button are made on first need and then kept.
 * Selection and highlight are separate flags that updateSelectedLook() merges into one pressed
 * look.
 */
#include "platform/TableViewCell.h"

#include "platform/Button.h"
#include "platform/Label.h"

namespace ui {

namespace {
constexpr double kSeparatorThickness = 0.5;
constexpr double kTextInset = 15;
constexpr double kDeleteWidth = 70;

Color defaultSelectionColor() { return Color::fromWhite(0.85); }
}  // namespace

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, kDefaultHeight}), reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(Color::white());
  separator_ = new View();
  separator_->setHidden(true);
  separator_->setUserInteractionEnabled(false);
  separator_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
  addSubview(separator_);
  placeSeparator();
}

// Most rows put their views on the row itself: an empty content view would only cost its widget.
View* TableViewCell::contentView() const {
  if (content_ == nullptr) {
    content_ = new View(bounds());
    content_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The backgrounds take the lowest indexes, so their count is the slot just above them: with
    // both set, content goes in at 2, still under the separator added by the constructor.
    const int backgrounds = (background_ != nullptr ? 1 : 0) + (selectedBackground_ != nullptr ? 1 : 0);
    const_cast<TableViewCell*>(this)->insertSubview(content_, backgrounds);
  }
  return content_;
}

Label* TableViewCell::textLabel() {
  if (textLabel_ == nullptr) {
    textLabel_ = new Label(bounds().insetBy(kTextInset, 0));
    textLabel_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    textLabel_->setNumberOfLines(2);
    contentView()->addSubview(textLabel_);
  }
  return textLabel_;
}

void TableViewCell::setBackgroundView(View* view) {
  delete background_;
  background_ = view;
  if (view != nullptr) {
    view->setFrame(bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    insertSubview(view, 0);
  }
}

void TableViewCell::setSelectedBackgroundView(View* view) {
  delete selectedBackground_;
  selectedBackground_ = view;
  if (view != nullptr) {
    view->setFrame(bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    insertSubview(view, background_ != nullptr ? 1 : 0);
  }
  // A new view must match the current state at once, or it would show on an unpressed row.
  updateSelectedLook();
}

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  updateSelectedLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  updateSelectedLook();
}

void TableViewCell::updateSelectedLook() {
  // Either flag keeps the row pressed, so ending a highlight on a selected row changes nothing.
  const bool pressed = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  if (selectedBackground_ != nullptr) {
    selectedBackground_->setHidden(!pressed);
  } else if (pressed) {
    contentView()->setBackgroundColor(defaultSelectionColor());
  } else if (content_ != nullptr && content_->backgroundColor() == defaultSelectionColor()) {
    content_->setBackgroundColor(Color::clear());
  }
  if (textLabel_ != nullptr) {
    textLabel_->setHighlighted(pressed);
  }
}

void TableViewCell::setEditing(bool editing, std::function<void()> onDelete) {
  // Replaced on each call, even when the button already exists; leaving edit mode without a
  // callback empties it.
  onDelete_ = std::move(onDelete);
  if (deleteButton_ == nullptr) {
    if (!editing) {
      return;
    }
    auto* button = new Button(Rect{w() - kDeleteWidth, 0, kDeleteWidth, h()});
    button->setAutoresizingMask(FlexibleLeftMargin | FlexibleHeight);
    button->setBackgroundColor(Color::fromRGB255(255, 59, 48));
    button->setTitle("删除");
    button->setTitleColor(Color::white());
    button->addTarget(this, [this](Control&) {
      // Looks up the callback at tap time, so one button serves later setEditing() calls. The
      // local copy stays alive if running it replaces onDelete_.
      if (auto call = onDelete_) {
        call();
      }
    }, TouchUpInside);
    addSubview(button);
    deleteButton_ = button;
  }
  deleteButton_->setHidden(!editing);
}

void TableViewCell::setSeparatorInsetLeft(double inset) {
  separatorInset_ = inset;
  placeSeparator();
}

void TableViewCell::showSeparator(bool shown, const Color& color) {
  separator_->setHidden(!shown);
  separator_->setBackgroundColor(color);
  // Subviews added since, such as the delete button, would otherwise cover the line.
  bringSubviewToFront(separator_);
}

void TableViewCell::placeSeparator() {
  // In a 320 by 44 row with inset 15 the line starts at x 15, y 43.5 and is 305 wide. An inset
  // beyond the row's width gives zero width, not a negative one.
  separator_->setFrame({separatorInset_, h() - kSeparatorThickness, std::max(0.0, w() - separatorInset_),
                        kSeparatorThickness});
}

}  // namespace ui
