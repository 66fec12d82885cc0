#pragma once
// Small pieces every topic page row uses: the screen width the rows are laid out for, labels,
// hairlines and white row backgrounds.
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Image.h"

namespace ui {
class Label;
class TableViewCell;
class View;
}  // namespace ui

namespace hv {

double topicScreenWidth();
ui::Label* getLabelWithRect(const ui::Rect& frame, const ui::Color& color, const ui::Font& font);
// A view showing the hairline picture.
ui::View* hairlineView(const ui::Rect& frame);
// White cell with a plain white background view, and no selection look.
void makeWhiteRow(ui::TableViewCell& cell);
ui::Color skinColor(std::string_view key);
// Post text with its emoticon tokens: the size it takes within a width, and a view drawing it there. The
// one pair every text row measures and draws with, so a measured height is the drawn one.
ui::Size postTextSize(const std::string& text, const ui::Font& font, double maxWidth);
ui::View* makePostTextView(const std::string& text, const ui::Font& font, const ui::Color& color, ui::Point origin,
                           double maxWidth);

}  // namespace hv
