#include "platform/AlertView.h"

#include <algorithm>

#include "platform/Label.h"

namespace ui {

namespace {
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kLine = 0.5;
constexpr double kCornerRadius = 12;
// The title of the button that only closes; the first button often says "OK" and acts.
constexpr const char* kCancelTitle = "取消";

Label* textLine(const std::string& text, const Font& font, double y) {
  auto* label = new Label(Rect{kPadding, y, AlertView::kWidth - 2 * kPadding, 0});
  label->setText(text);
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setTextAlignment(TextAlignment::Center);
  label->setSize({label->w(), label->sizeThatFits({label->w(), 10000}).height});
  return label;
}

// Two buttons share the last row; otherwise the last of the stack has it alone.
unsigned lastRowCorners(int index, int count) {
  if (count == 2) return index == 0 ? RectCornerBottomLeft : RectCornerBottomRight;
  return index == count - 1 ? RectCornerBottomLeft | RectCornerBottomRight : 0;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : AlertPanel(std::move(title), std::move(message)),
      delegate_(delegate),
      delegateLife_(delegate ? delegate->life_.ref() : hv::HVOwner::Ref()) {
  if (!cancelButtonTitle.empty()) {
    cancelIndex_ = addButtonWithTitle(std::move(cancelButtonTitle));
  }
  for (auto& other : otherButtonTitles) {
    addButtonWithTitle(std::move(other));
  }
}

int AlertView::backIndex() const {
  if (numberOfButtons() == 1) return 0;
  for (int i = 0; i < numberOfButtons(); ++i) {
    if (buttonTitleAtIndex(i) == kCancelTitle) return i;
  }
  return -1;
}

void AlertView::buildBox(const Rect& area) {
  box_ = new View();
  box_->setBackgroundColor(Color::fromWhite(0.97));
  box_->setCornerRadius(kCornerRadius);
  box_->setClipsToBounds(true);
  double y = kPadding;
  for (const auto& [text, font] : {std::pair{title(), Font::boldSystemFont(17)}, std::pair{message(), Font::systemFont(13)}}) {
    if (!text.empty()) {
      Label* label = textLine(text, font, y);
      box_->addSubview(label);
      y = label->bottom() + 6;
    }
  }
  y += kPadding - 6;
  // Two buttons sit side by side (cancel on the left); more are stacked.
  const int count = numberOfButtons();
  const bool sideBySide = count == 2;
  const int rows = sideBySide ? 1 : count;
  for (int i = 0; i < count; ++i) {
    const double width = sideBySide ? (kWidth - kLine) / 2 : kWidth;
    const double x = sideBySide ? i * (width + kLine) : 0;
    const double top = y + kLine + (sideBySide ? 0 : i * (kButtonHeight + kLine));
    View* button = makeButton(i, {x, top, width, kButtonHeight}, i == cancelIndex_);
    // The box's rounded corners clip only its own paint: the last row's buttons round theirs to match.
    if (const unsigned corners = lastRowCorners(i, count)) button->setCornerMask(corners, kCornerRadius);
    box_->addSubview(button);
  }
  const double height = y + rows * (kButtonHeight + kLine);
  box_->setFrame({(area.width() - kWidth) / 2, (area.height() - height) / 2, kWidth, height});
  addSubview(box_);
}

void AlertView::notifyDelegate(int index) {
  if (delegate_ != nullptr && delegateLife_.alive()) {
    delegate_->alertViewClickedButtonAtIndex(*this, index);
  }
}

}  // namespace ui
