#pragma once
// What the invitation screens share: their labels, card strips, action buttons and the amounts they read
// from the site's texts.
#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv::invite {

// A clear label in the system font; sized to its text within `width` when `width` is given.
ui::Label* label(const ui::Rect& frame, const std::string& text, double fontSize, const char* colorKey);
void fitHeight(ui::Label* label, double width);
// A card's header strip: the top bar's picture with its two upper corners rounded.
ui::ImageView* cardStrip(const ui::Rect& frame);
ui::ImageView* cardBackground(const ui::Rect& frame);
// A button on the login button's stretched pictures, titled in the button skin colours.
ui::Button* actionButton(const ui::Rect& frame, const std::string& title, double fontSize);
// A button that may not be used: light grey, no picture.
void greyOut(ui::Button* button);
ui::ImageView* separator(double y, double width);
// A field's text; empty when the site left it out.
std::string text(const std::optional<boost::json::value>& value);
// The whole number at the start of a text ("7元" is 7); nothing when it does not start with one or does not
// fit in 64 bits.
std::optional<std::int64_t> leadingNumber(const std::string& text);

}  // namespace hv::invite
