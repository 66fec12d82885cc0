#pragma once
// Small helpers every topic page row uses: the screen width the rows are laid out for, labels,
// hairlines and white row backgrounds.
#include <memory>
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

class ZLAttributedLabelEx;

double topicScreenWidth();
ui::Label* getLabelWithRect(const ui::Rect& frame, const ui::Color& color, const ui::Font& font);
// A view showing the hairline picture.
ui::View* hairlineView(const ui::Rect& frame);
// White cell with no selection look.
void makeWhiteRow(ui::TableViewCell& cell);
ui::Color skinColor(std::string_view key);
// The font of a row model's size (0: the system size 17).
ui::Font topicFont(double pointSize);

// Post text with its emoticon tokens laid out at an origin within a width. Text rows measure with it and
// draw what it made, so a measured height is the drawn one. The label's view is the caller's to add.
struct PostText {
  std::string text;
  ui::Font font;
  ui::Point origin;
  double maxWidth = 0;
  double kerning = 0;
};
std::unique_ptr<ZLAttributedLabelEx> layOutPostText(const PostText& text, const ui::Color& color);
// The frame layOutPostText gives the text's view, measured without making one.
ui::Rect postTextFrame(const PostText& text);

}  // namespace hv
