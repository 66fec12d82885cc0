/*
 * Slides a go-to-page bar between the screen's bottom edge and the top of the keyboard, and turns
 * the typed text into a page jump. The owner first sets the current page and the page count, then
 * raises the bar; close, go and the back keys all end in finishAction, which lowers it again
 * unless the number is refused. The keyboard height is kept from notifications, because the
 * resting place of the raised bar is worked out from it. open_ tells the back keys whether there
 * is a bar to close.
 */
#include "topic/HVBottomJumpPageCell.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

// The title is a localisation key, not the words shown.
ui::Button* barButton(const ui::Rect& frame, const char* title, const ui::Font& font) {
  auto* button = new ui::Button(frame);
  button->setTitle(HVLocalizedString(title));
  button->setTitleColor(ui::Color::white());
  button->setTitleColor(ui::Color::fromWhite(0.33), ui::StateHighlighted);
  button->titleLabel()->setFont(font);
  return button;
}

ui::Label* whiteLabel(const ui::Rect& frame, const char* key) {
  auto* label = getLabelWithRect(frame, ui::Color::white(), ui::Font::systemFont(17));
  label->setText(HVLocalizedString(key));
  return label;
}

// The page a field of digits names; 0 (no page) for anything else, or a number past the type's end.
std::uint64_t typedPage(const std::string& typed) {
  std::uint64_t n = 0;
  const auto* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, n);
  // The whole text must be used up: "12" gives 12 and "007" gives 7, but "2x" stops at the x and
  // gives 0. An empty field, a sign or a leading space fails to parse, and twenty nines are out of
  // range, so these give 0 too.
  return error == std::errc() && stop == end ? n : 0;
}

}  // namespace

HVBottomJumpPageCell::HVBottomJumpPageCell() : ui::TableViewCell("HVBottomJumpPageCell") {
  setBackgroundColor(ui::Color::fromWhite(0.5));
  contentView()->setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  pageLabel_ =
      getLabelWithRect(ui::Rect(100, 28, 120, 15), skinColor("fr_forum_text4_normal_color"), ui::Font::systemFont(10));
  pageLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(pageLabel_);
  auto* close = barButton(ui::Rect(0, 0, 80, kHeight), "HV_Topic_Cell_close", ui::Font::systemFont(12));
  close->addAction([this](ui::Control&) { finishAction(0); }, ui::TouchUpInside);
  addSubview(close);
  auto* go = barButton(ui::Rect(240, 0, 80, kHeight), "HV_Topic_Cell_yes", ui::Font::boldSystemFont(12));
  go->setTitleEdgeInsets({0, 10, 0, 0});
  go->addAction([this](ui::Control&) { finishAction(1); }, ui::TouchUpInside);
  addSubview(go);
  addSubview(whiteLabel(ui::Rect(110, 10, 20, 20), "HV_Topic_Cell_number"));
  addSubview(whiteLabel(ui::Rect(190, 10, 20, 20), "HV_Topic_Cell_page"));
  wantGoPage_ = new ui::TextField(ui::Rect(120, 10, 80, 20));
  wantGoPage_->setKeyboardType(ui::KeyboardType::NumberPad);
  wantGoPage_->setTextAlignment(ui::TextAlignment::Center);
  wantGoPage_->setTextColor(ui::Color::white());
  wantGoPage_->setDelegate(this);
  addSubview(wantGoPage_);
  // A starting height, so that the bar has somewhere to rise to before a keyboard notification has
  // come.
  keyboardHeight_ = ui::Keyboard::shared().height();
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, [this](const HVNotification& n) {
    keyboardHeight_ = ui::Keyboard::endFrame(n).height();
  });
  HVNotificationCenter::addObserver(this, ui::Keyboard::DidChangeFrameNotification, [this](const HVNotification& n) {
    keyboardHeight_ = ui::Keyboard::endFrame(n).height();
    // A keyboard that changes size while the field has the focus takes the bar with it; without
    // the focus only the height is remembered.
    if (wantGoPage_->isFirstResponder()) moveTo(ui::Screen::main().bounds().height() - keyboardHeight_ - h());
  });
}

HVBottomJumpPageCell::~HVBottomJumpPageCell() { HVNotificationCenter::removeObserver(this); }

double HVBottomJumpPageCell::setJumpPageWithPage(std::int64_t page, std::int64_t pageCount) {
  // Clamped before the cast: -1 would otherwise become the largest unsigned value, and as a page
  // count it would let every typed number through.
  currentPage_ = static_cast<std::uint64_t>(std::max<std::int64_t>(page, 0));
  totlePageCount_ = static_cast<std::uint64_t>(std::max<std::int64_t>(pageCount, 0));
  pageLabel_->setText(HVLocalizedFormat("HV_Topic_Cell_page_now",
                                        {std::to_string(currentPage_), std::to_string(totlePageCount_)}));
  wantGoPage_->setText({});
  return contentView()->h();
}

void HVBottomJumpPageCell::moveTo(double y) {
  ui::Animation::animateWithDuration(0.3, [this, y] { setY(y); });
}

void HVBottomJumpPageCell::WantGoPageBecomeActive() {
  open_ = true;
  // The focus is taken before the place is worked out, so a height notified during this call is
  // already used below. On a screen 568 high with a keyboard of 216 and a bar of 45, the bar goes
  // to y 307.
  wantGoPage_->becomeFirstResponder();
  const auto screen = ui::Screen::main().bounds();
  moveTo(screen.y() + screen.height() - keyboardHeight_ - h());
}

void HVBottomJumpPageCell::ClosePage() {
  open_ = false;
  wantGoPage_->resignFirstResponder();
  const auto screen = ui::Screen::main().bounds();
  // Just past the bottom edge, so the bar is out of sight but stays in place for the next time.
  moveTo(screen.y() + screen.height());
}

void HVBottomJumpPageCell::finishAction(int tag) {
  const auto endEditing = [] {
    if (auto* window = ui::Window::keyWindow()) window->endEditing(true);
  };
  if (tag == 0) {
    endEditing();
    ClosePage();
    return;
  }
  const std::uint64_t n = typedPage(wantGoPage_->text());
  const char* refusal = nullptr;
  // On page 3 of 10, typing 11 or nothing gets the first message, 3 gets the second and 4 goes.
  // With a count of 0 every number is refused. A refusal empties the field and leaves the bar up
  // for another try.
  if (n == 0 || n > totlePageCount_) {
    refusal = "HV_Topic_Cell_page_number";
  } else if (n == currentPage_) {
    refusal = "HV_Topic_Cell_the_page";
  }
  if (refusal) {
    HVAlertViewShowWithTitle("", HVLocalizedString(refusal));
    wantGoPage_->setText({});
    return;
  }
  endEditing();
  ClosePage();
  // The number checked goes, not the text: "2x" or a pasted "2 " would be read again another way.
  HVTopicDetailFunctionHelper::doJumpPageWithPageId(std::to_string(n), this);
}

// A touch on the bar itself drops the keyboard but leaves open_ as it was, so the back keys still
// close the bar.
void HVBottomJumpPageCell::touchesBegan(const ui::Touch&) { wantGoPage_->resignFirstResponder(); }

}  // namespace hv
