#include "topic/HVTopicCellSupport.h"

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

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

// The row's own white fill shows what a white background view would, without a widget per row.
void makeWhiteRow(ui::TableViewCell& cell) {
  cell.setBackgroundColor(ui::Color::white());
  cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

ui::Color skinColor(std::string_view key) { return ui::Color::skin(key); }

ui::Font topicFont(double pointSize) { return ui::Font::systemFont(pointSize > 0 ? pointSize : 17); }

namespace {
constexpr double kLongestTextKeptAsPicture = 1000;
}  // namespace

std::unique_ptr<ZLAttributedLabelEx> layOutPostText(const PostText& text, const ui::Color& color) {
  auto label = std::make_unique<ZLAttributedLabelEx>();
  label->setTextColor(color);
  label->setFrameOrigin(text.origin);
  label->setMaxWidth(text.maxWidth);
  label->setFont(text.font);
  label->setText(text.text);
  label->setKerning(text.kerning);
  label->updateUI();
  // Kept as one picture with its emoticons: text drawn through a view's painter costs several times the same
  // text drawn into a picture, and a row's text is drawn anew with every frame that shows it. A text taller than
  // a screen and a half is drawn as it is: its picture would hold megabytes for what is mostly off screen.
  label->view()->setShouldRasterize(label->view()->h() <= kLongestTextKeptAsPicture);
  // The markup of an empty text still measures a line; it draws none.
  if (text.text.empty()) label->view()->setH(0);
  return label;
}

ui::Rect postTextFrame(const PostText& text) {
  if (text.text.empty()) return {text.origin, {0, 0}};
  return ZLAttributedLabelEx::frameWithText(text.text, text.font, text.origin, text.maxWidth, text.kerning);
}

}  // namespace hv
