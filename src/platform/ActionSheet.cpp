/*
 * Lays out full-width buttons along the bottom edge of the cover. The constructor hands the titles
 * to AlertPanel, and the order of adding fixes each button's index. Nothing is built until the
 * base's show() calls buildBox, which turns indices into rows; the answer comes back through
 * notifyDelegate with the same index.
 */
#include "platform/ActionSheet.h"

#include "platform/Button.h"
#include "platform/Label.h"

namespace ui {

namespace {
constexpr double kSheetButtonHeight = 44;
constexpr double kTitleHeight = 40;
constexpr double kCancelGap = 6;
constexpr double kSheetLine = 0.5;
}  // namespace

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                         std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertPanel(std::move(title), {}) {
  setDelegate(delegate);
  if (!destructiveButtonTitle.empty()) {
    // With a destructive title, two others and cancel, the indices are 0, 1 and 2, then 3. An
    // empty destructive or cancel title adds no button and leaves its index at -1.
    destructiveIndex_ = addButtonWithTitle(std::move(destructiveButtonTitle));
  }
  for (auto& other : otherButtonTitles) {
    addButtonWithTitle(std::move(other));
  }
  if (!cancelButtonTitle.empty()) {
    cancelIndex_ = addButtonWithTitle(std::move(cancelButtonTitle));
  }
}

void ActionSheet::buildBox(const Rect& area) {
  box_ = new View();
  box_->setBackgroundColor(Color::fromWhite(0.85));
  double y = 0;
  if (!title().empty()) {
    auto* label = new Label(Rect{0, 0, area.width(), kTitleHeight});
    label->setText(title());
    label->setFont(Font::systemFont(13));
    label->setTextColor(Color::gray());
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::white());
    box_->addSubview(label);
    y = kTitleHeight + kSheetLine;
  }
  // Cancel goes last, below a gap, wherever its index is.
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (i == cancelIndex_) {
      continue;
    }
    auto* button = makeButton(i, {0, y, area.width(), kSheetButtonHeight}, false);
    if (i == destructiveIndex_) {
      static_cast<Button*>(button)->setTitleColor(Color::red());
    }
    box_->addSubview(button);
    y += kSheetButtonHeight + kSheetLine;
  }
  if (cancelIndex_ >= 0) {
    // Takes back the hairline the last row added, so the gap is exactly 6. With a title and two
    // rows, y goes 40.5, 85, 129.5, then 135 for cancel, and the box ends 179 high.
    y += kCancelGap - kSheetLine;
    box_->addSubview(makeButton(cancelIndex_, {0, y, area.width(), kSheetButtonHeight}, true));
    y += kSheetButtonHeight;
  }
  box_->setFrame({0, area.height() - y, area.width(), y});
  addSubview(box_);
}

void ActionSheet::setDelegate(ActionSheetDelegate* delegate) {
  delegate_ = delegate;
  delegateLife_ = delegate ? delegate->life_.ref() : hv::HVOwner::Ref();
}

void ActionSheet::notifyDelegate(int index) {
  // The raw pointer is not cleared when the delegate dies, so the life reference has to be tested
  // before the call.
  if (delegate_ != nullptr && delegateLife_.alive()) {
    delegate_->actionSheetClickedButtonAtIndex(*this, index);
  }
}

}  // namespace ui
