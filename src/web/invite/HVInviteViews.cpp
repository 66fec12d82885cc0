/*
 * Small builders that give the invitation screens one look, and two readers for the texts the site
 * sends. Each builder returns a new view that is not yet in any parent, so the caller has to add
 * it to one.
 */
#include "web/invite/HVInviteViews.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/HVJson.h"
#include "platform/Screen.h"

namespace hv::invite {

ui::Label* label(const ui::Rect& frame, const std::string& text, double fontSize, const char* colorKey) {
  auto* made = new ui::Label(frame);
  made->setFont(ui::Font::systemFont(fontSize));
  made->setTextColor(ui::Color::skin(colorKey));
  made->setText(text);
  return made;
}

// Keeps the label's origin and replaces its size, so a label may be made with height 0 and fitted
// afterwards. The 10000 leaves the height practically unbounded while the width limits the
// wrapping; a short text also narrows the label, which lets callers place the next view at its
// right edge.
void fitHeight(ui::Label* label, double width) {
  label->setNumberOfLines(0);
  const auto size = label->sizeThatFits({width, 10000});
  auto frame = label->frame();
  frame.size = {std::min(size.width, width), size.height};
  label->setFrame(frame);
}

ui::ImageView* cardStrip(const ui::Rect& frame) {
  auto* strip = new ui::ImageView(frame);
  strip->setImage(ui::Image::named("fr_forum_top_bar_bg"));
  strip->setCornerMask(ui::RectCornerTopLeft | ui::RectCornerTopRight, 5);
  return strip;
}

ui::ImageView* cardBackground(const ui::Rect& frame) {
  auto* background = new ui::ImageView(frame);
  background->setImage(ui::Image::named("fr_forum_card_bg2.png").stretchable(10, 10));
  return background;
}

ui::Button* actionButton(const ui::Rect& frame, const std::string& title, double fontSize) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(ui::Image::named("fr_forum_login_button2_n.png").stretchable(10, 10));
  button->setBackgroundImage(ui::Image::named("fr_forum_login_button2_h.png").stretchable(10, 10),
                             ui::StateHighlighted);
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
  button->setTitleColor(ui::Color::skin("buttonTypeOneNormal"));
  button->setTitleColor(ui::Color::skin("buttonTypeOnePress"), ui::StateHighlighted);
  return button;
}

// Clears the pictures of both states so that the grey shows. Nothing here brings them back, so it
// suits a button that stays off for good.
void greyOut(ui::Button* button) {
  button->setEnabled(false);
  button->setBackgroundImage({});
  button->setBackgroundImage({}, ui::StateHighlighted);
  button->setBackgroundColor(ui::Color::fromWhite(0.67));
  button->setCornerRadius(3);
}

ui::ImageView* separator(double y, double width) {
  // A 414-point screen gets 0.33; 375 itself still gets 0.5.
  const double thickness = ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5;
  auto* line = new ui::ImageView({0, y, width, thickness});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  return line;
}

std::string text(const std::optional<boost::json::value>& value) {
  return textIfPresent(value ? &*value : nullptr).value_or("");
}

// "-12x" gives -12 and "7.5" gives 7. A lone "-", a leading space or a leading "+" gives nothing,
// because no number can be read from the characters collected.
std::optional<std::int64_t> leadingNumber(const std::string& text) {
  std::size_t end = 0;
  // The cast matters: isdigit is undefined for negative char values, which the bytes of a
  // non-ASCII unit can be.
  if (end < text.size() && text[end] == '-') ++end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  std::int64_t value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + end, value);
  if (error != std::errc() || ptr == text.data()) return std::nullopt;
  return value;
}

}  // namespace hv::invite
