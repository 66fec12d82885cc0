#pragma once
// The choice popup of a classified field: its choices in two columns of 40-point rows, a check mark on each
// chosen one and a close button. In single-choice mode one tap chooses and closes. Closing runs the block its
// form gave, which reads the checks.
#include <functional>
#include <string>
#include <vector>

#include "platform/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

namespace hv {

struct HVChoice {
  std::string name;   // shown
  std::string value;  // handed back
};

class ChoiceTextView : public ui::View {
  Q_OBJECT

 public:
  ChoiceTextView(const ui::Rect& frame, const std::string& title, const std::string& value);

  const std::string& title() const { return title_; }
  const std::string& value() const { return value_; }
  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  ui::Label* label() const { return label_; }
  ui::ImageView* imageView() const { return imageView_; }
  ui::Button* tapButton() const { return tapButton_; }

  // Single choice unchecks the others first; the tap handler then hears of it.
  bool isMultipleChoice = true;
  std::function<void()> onSingleChoice;

 private:
  void doSelected();

  std::string title_, value_;
  bool isSelected_ = false;
  ui::Label* label_;
  ui::ImageView* imageView_;
  ui::Button* tapButton_;
};

class MultipleChoiceView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 40;
  static constexpr double kScrollingHeight = 260;

  MultipleChoiceView(const ui::Rect& frame, std::vector<HVChoice> choices, bool isMultipleChoice);

  void setCancelButtonblock(std::function<void()> block) { closeBlock_ = std::move(block); }
  void show();
  void dismiss();
  // What the close button does.
  void close();

  bool isMultipleChoice() const { return isMultipleChoice_; }
  std::vector<ChoiceTextView*> choiceViews() const;
  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::Button* closeButton() const { return closeButton_; }

 private:
  std::vector<HVChoice> choices_;
  bool isMultipleChoice_;
  ui::ScrollView* scrollView_;
  ui::Button* closeButton_;
  std::function<void()> closeBlock_;
};

}  // namespace hv
