/*
 * Draws three buttons side by side, each with a round-trip from its tag to a code: a tap turns the
 * tag into text, passes it to the same setter outside callers use, then reports it to the stored
 * block. The setter keeps the code and swaps the three mark pictures, so at most one shows as
 * chosen. Until it first runs, all three marks are unchosen.
 */
#include "widgets/HVSexBtnView.h"

#include <cctype>

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageView.h"

namespace hv {

namespace {

constexpr const char* kUnchosen = "fr_forum_personal_set_icon3_n.png";
constexpr const char* kChosen = "fr_forum_personal_set_icon3_h.png";

// The code's leading integer, as a number read from text reads it: 0 when it does not begin with one.
long leadingInteger(const std::string& text) {
  // "2abc" gives 2, "-1" gives -1, and "abc" or an empty text gives 0.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long value = 0;
  // The bound keeps a long run of digits from overflowing: "12345" stops at 1234, which is still
  // outside the codes the setter accepts.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

HVSexBtnView::HVSexBtnView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  sexImage_ = getImageView();
  manImage_ = getImageView();
  womanImage_ = getImageView();
  // The tags 0, 1 and 2 are the codes reported on a tap, so they must agree with the comparisons
  // in setSexButtonString.
  drawButtonWithFrame({0, 0, 70, 44}, HVLocalizedString("login_complete_secret"), 0)->addSubview(sexImage_);
  drawButtonWithFrame({52, 0, 70, 44}, HVLocalizedString("login_complete_man"), 1)->addSubview(manImage_);
  drawButtonWithFrame({104, 0, 70, 44}, HVLocalizedString("login_complete_woman"), 2)->addSubview(womanImage_);
}

ui::ImageView* HVSexBtnView::getImageView() {
  auto* mark = new ui::ImageView({0, 10, 22, 22});
  mark->setBackgroundColor(ui::Color::clear());
  mark->setImage(ui::Image::named(kUnchosen));
  return mark;
}

ui::Button* HVSexBtnView::drawButtonWithFrame(const ui::Rect& frame, const std::string& title, int tag) {
  auto* button = new ui::Button(frame);
  button->setTag(tag);
  button->titleLabel()->setFont(ui::Font::systemFont(12));
  const ui::Color colour = ui::Color::skin("fr_forum_text4_normal_color");
  for (const unsigned state : {ui::StateNormal, ui::StateHighlighted}) {
    button->setTitle(title, state);
    button->setTitleColor(colour, state);
  }
  button->addAction([this](ui::Control& sender) { doSelectedSex(static_cast<ui::Button&>(sender)); },
                    ui::TouchUpInside);
  addSubview(button);
  return button;
}

void HVSexBtnView::setSexButtonString(const std::optional<std::string>& code) {
  // Stored before the range check, so sexStr() returns "7" after such a call while the marks keep
  // their earlier state.
  sexStr_ = code;
  const long chosen = code ? leadingInteger(*code) : 0;
  if (chosen < 0 || chosen > 2) return;
  sexImage_->setImage(ui::Image::named(chosen == 0 ? kChosen : kUnchosen));
  manImage_->setImage(ui::Image::named(chosen == 1 ? kChosen : kUnchosen));
  womanImage_->setImage(ui::Image::named(chosen == 2 ? kChosen : kUnchosen));
}

void HVSexBtnView::doSelectedSex(const ui::Button& button) {
  const std::string code = std::to_string(button.tag());
  setSexButtonString(code);
  // Calls a copy, so the block may replace sexBlock_ while it runs.
  if (auto block = sexBlock_) block(code);
}

}  // namespace hv
