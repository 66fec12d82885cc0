/*
 * Provides a label that fits its frame to its text and a label that draws its own underlines. The
 * first measures with its current font and width, so both must be set before the text. The second
 * works out one length and height per line from the label's size and the width of the text on a
 * single line, then strokes them before the base class draws the text.
 */
#include "widgets/HVSmallLabels.h"

#include <QPainter>
#include <QPen>
#include <cfloat>
#include <cmath>

#include "core/HVGlobal.h"
#include "platform/TextLayout.h"

namespace hv {

ui::Size HVUILabel::HVUILabelGetSizeWithText(const std::string& text, const ui::Font& font, double width) {
  return ui::TextLayout::sizeOfText(text, font, {width, FLT_MAX});
}

ui::Size HVUILabel::getCGsizeWithText(const std::string& text) const {
  return HVUILabelGetSizeWithText(text, font(), w());
}

void HVUILabel::setText(const std::optional<std::string>& text, int lines) {
  if (!text || text->empty()) {
    setText(std::string());
    return;
  }
  setNumberOfLines(lines);
  // A fixed line count reserves the same height whatever the text says: 2 lines with a sample 15
  // high give 30. The sample is measured at the current width, so it has to fit on one line there.
  setH(lines != 0 ? lines * getCGsizeWithText(HVLocalizedString("hvUILabel_test")).height
                  : getCGsizeWithText(*text).height);
  setText(*text);
}

void HVUILabel::setText(const std::optional<std::string>& text, int lines, const ui::Font& font) {
  // The font goes first because the height below is measured with it.
  if (text && !text->empty()) setFont(font);
  setText(text, lines);
}

void HVUILabel::setAutoresizeHeightText(const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    setText(std::string());
    return;
  }
  setNumberOfLines(0);
  // The width before the call is the wrapping limit. The label then narrows to the measured text,
  // so a following call wraps within that narrower width.
  const ui::Size size = getCGsizeWithText(*text);
  setH(size.height);
  setW(size.width);
  setText(*text);
}

HVUnderLineLabel::HVUnderLineLabel(const ui::Rect& frame) : ui::Label(frame) {
  setBackgroundColor(ui::Color::clear());
  setNumberOfLines(0);
  setTextColor(ui::Color::blue());
  setLineBreakMode(ui::LineBreakMode::CharWrap);
}

void HVUnderLineLabel::setUnderLineLabelText(const std::string& text, double size) {
  setFont(ui::Font::systemFont(size));
  fontSize_ = size;
  setText(text);
}

void HVUnderLineLabel::setUnderLineLabelText(const std::string& text, const ui::Color& color, double size) {
  setTextColor(color);
  setUnderLineLabelText(text, size);
}

std::vector<HVUnderLineLabel::Line> HVUnderLineLabel::underlines(double height, double width, double fontSize,
                                                                 double pointSize, double textWidth) {
  const double band = fontSize + 4;
  // Written as negated comparisons so that NaN is rejected too.
  if (!(band > 0) || !(height > 0) || !std::isfinite(height)) return {};
  double n = std::floor(std::floor(height) / band);
  // The remainder below the last whole band counts as a line: height 40 with fontSize 12 has bands
  // of 16, so 2 whole ones and 3 lines.
  if (height > band) n += 1;
  return linesOf(n, height, width, pointSize, textWidth);
}

std::vector<HVUnderLineLabel::Line> HVUnderLineLabel::linesOf(double n, double height, double width, double pointSize,
                                                              double textWidth) {
  std::vector<Line> lines;
  if (n < 1 || !(pointSize > 0)) return lines;
  const double g = height / n;
  const double perLine = std::floor(width / pointSize);
  for (int i = 1; i <= static_cast<int>(n); ++i) {
    const double overflow = i * width - textWidth;
    // Full lines get the whole width. The last one gets what is left, plus the strip too narrow
    // for a character that each line wastes: width 100 and pointSize 12 fit 8 characters and waste
    // 4, so a text 150 wide has a second line of 100 - 50 + 2 * 4 = 58.
    const double length = overflow <= 0 ? width : std::min(width, width - overflow + i * (width - perLine * pointSize));
    lines.push_back({length, g * i - 1});
  }
  return lines;
}

// Bands of fontSize + 4 assume a line of that height; lines here are as high as the font lays them out, so
// the label counts its own lines.
std::vector<HVUnderLineLabel::Line> HVUnderLineLabel::underlines() const {
  const double lineHeight = font().lineHeight();
  if (!(lineHeight > 0) || !std::isfinite(h())) return {};
  // The generous width keeps an ordinary text from wrapping, so this is its length on one line.
  const double textWidth = ui::TextLayout::sizeOfText(text(), font(), {10000, 9999}).width;
  return linesOf(std::round(h() / lineHeight), h(), w(), font().pointSize(), textWidth);
}

void HVUnderLineLabel::drawRect(QPainter& painter, const ui::Rect& rect) {
  if (shouldShowLine) {
    painter.save();
    painter.setPen(QPen(textColor().toQColor(), 1));
    for (const Line& line : underlines()) painter.drawLine(QPointF(0, line.y), QPointF(line.length, line.y));
    painter.restore();
  }
  ui::Label::drawRect(painter, rect);
}

}  // namespace hv
