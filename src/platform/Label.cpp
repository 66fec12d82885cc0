/*
 * Shows one text in a single font, broken into lines and centred vertically. Setters store their
 * value and ask for a redraw; those that can change the line breaks also drop the cached layout,
 * which shownLayout builds again at the next drawing or once the view's size differs. The layout
 * takes its font from displayedFont and its line count from linesThatFit. Measuring in
 * sizeThatFits goes past the cache and uses the unshrunk font.
 */
#include "platform/Label.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  laidOut_.reset();
  notifyContentChange();
  setNeedsDisplay();
}

void Label::setFont(const Font& font) {
  font_ = font;
  // Zero marks the line height as unknown, so linesThatFit asks the new font for it.
  fontLineHeight_ = 0;
  laidOut_.reset();
  notifyContentChange();
  setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void Label::setHighlightedTextColor(const Color& color) {
  highlightedTextColor_ = color;
  setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
  enabled_ = enabled;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  // A negative count becomes 0, which sets no limit of its own.
  lines_ = std::max(0, lines);
  laidOut_.reset();
  setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
  lineBreak_ = mode;
  laidOut_.reset();
  setNeedsDisplay();
}

void Label::setShadowColor(const Color& color) {
  shadowColor_ = color;
  setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
  shadowOffset_ = offset;
  setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSize_ = adjusts;
  laidOut_.reset();
  setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor) {
  minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
  laidOut_.reset();
  setNeedsDisplay();
}

Font Label::displayedFont() const {
  if (!adjustsFontSize_ || lines_ != 1 || text_.empty() || w() <= 0) return font_;
  const double width = TextLayout::sizeOfLine(text_, font_).width;
  if (width <= w()) return font_;
  // Text width grows about linearly with the size; step down from the estimate until it fits.
  const double smallest = std::max(1.0, font_.pointSize() * minimumScaleFactor_);
  // The estimate is rounded down to a half point: a 17-point text 200 wide in a label 150 wide
  // gives 12.75, so 12.5 is tried first.
  double size = std::max(smallest, std::floor(font_.pointSize() * w() / width * 2) / 2);
  Font shrunk = font_.withSize(size);
  // At the smallest size the loop ends even if the text is still too wide; the line break mode
  // then deals with the rest.
  while (size > smallest && TextLayout::sizeOfLine(text_, shrunk).width > w()) {
    size = std::max(smallest, size - 0.5);
    shrunk = font_.withSize(size);
  }
  return shrunk;
}

int Label::linesThatFit(double height) const {
  if (fontLineHeight_ <= 0) fontLineHeight_ = font_.lineHeight();
  // The 0.01 absorbs rounding: a height of 59.9 with lines of 20 gives 2.995, which still counts
  // as 3 lines. A view too low for one line gets one all the same.
  const int fit = std::max(1, static_cast<int>(std::floor(height / fontLineHeight_ + 0.01)));
  return lines_ == 0 ? fit : std::min(lines_, fit);
}

TextLayout Label::layout() const { return TextLayout(text_, displayedFont(), w(), linesThatFit(h()), lineBreak_); }

// Broken into lines once for the text, font and size, not with every frame.
const TextLayout& Label::shownLayout() const {
  if (!laidOut_ || laidOutSize_ != size()) {
    laidOut_ = layout();
    laidOutSize_ = size();
  }
  return *laidOut_;
}

Size Label::sizeThatFits(Size size) const {
  // A width of 0 or less means no limit, so only line breaks in the text itself can split it.
  const double width = size.width > 0 ? size.width : TextLayout::kUnlimited;
  return TextLayout(text_, font_, width, lines_, lineBreak_).size();
}

void Label::drawRect(QPainter& painter, const Rect& rect) {
  if (text_.empty()) return;
  const TextLayout& lines = shownLayout();
  const double textHeight = lines.size().height;
  // Text taller than the view gets a negative offset and overflows equally at both ends: 30 in a
  // height of 20 starts 5 above, and the clip cuts it.
  const Rect box{rect.x(), rect.y() + (rect.height() - textHeight) / 2, rect.width(), textHeight};
  painter.save();
  painter.setClipRect(rect.toQt(), Qt::IntersectClip);
  // The shadow goes first so that the text covers it.
  if (!shadowColor_.isClear()) {
    lines.draw(painter, box.offsetBy(shadowOffset_.width, shadowOffset_.height), alignment_, shadowColor_);
  }
  // A clear highlight colour counts as unset, and the normal colour stays.
  Color color = highlighted_ && !highlightedTextColor_.isClear() ? highlightedTextColor_ : textColor_;
  if (!enabled_) color = color.withAlpha(color.alpha() * 0.45);
  lines.draw(painter, box, alignment_, color);
  painter.restore();
}

}  // namespace ui
