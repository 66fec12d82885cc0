#include "topic/HVTopicCellSupport.h"

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"

namespace hv {

double topicScreenWidth() { return ui::Screen::main().bounds().width(); }

ui::Label* getLabelWithRect(const ui::Rect& frame, const ui::Color& color, const ui::Font& font) {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextColor(color);
  label->setFont(font);
  return label;
}

ui::View* hairlineView(const ui::Rect& frame) {
  auto* line = new ui::View(frame);
  line->setContentsImage(ui::Image::named("fr_forum_wire.png"));
  return line;
}

void makeWhiteRow(ui::TableViewCell& cell) {
  cell.setBackgroundColor(ui::Color::white());
  auto* background = new ui::View;
  background->setBackgroundColor(ui::Color::white());
  cell.setBackgroundView(background);
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

ui::Color skinColor(std::string_view key) { return ui::Color::skin(key); }

ui::Size postTextSize(const std::string& text, const ui::Font& font, double maxWidth) {
  return ui::TextLayout::sizeOfText(text, font, {maxWidth, ui::TextLayout::kUnlimited}, ui::LineBreakMode::CharWrap);
}

ui::View* makePostTextView(const std::string& text, const ui::Font& font, const ui::Color& color, ui::Point origin,
                           double maxWidth) {
  auto* label = getLabelWithRect({origin, postTextSize(text, font, maxWidth)}, color, font);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::CharWrap);
  label->setText(text);
  return label;
}

}  // namespace hv
