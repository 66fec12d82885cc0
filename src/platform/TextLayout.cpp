#include "platform/TextLayout.h"

#include "platform/LineBreakWidth.h"
#include "platform/LineSizes.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>
#include <unordered_map>

namespace ui {

namespace {

QTextOption::WrapMode wrapModeFor(LineBreakMode mode) {
  return mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

Qt::TextElideMode elideModeFor(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncatingHead: return Qt::ElideLeft;
    case LineBreakMode::TruncatingMiddle: return Qt::ElideMiddle;
    case LineBreakMode::TruncatingTail: return Qt::ElideRight;
    default: return Qt::ElideNone;
  }
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const Font& font, double width, int maxLines, LineBreakMode mode)
    : font_(font) {
  QString q = QString::fromStdString(text);
  q.replace("\r\n", "\n").replace('\n', QChar::LineSeparator);
  breakLines(q, width > 0 ? width : kUnlimited, maxLines, mode);
}

void TextLayout::breakLines(const QString& text, double width, int maxLines, LineBreakMode mode) {
  if (text.isEmpty()) return;
  if (maxLines == 1 && !text.contains(QChar::LineSeparator)) {
    fitOneLine(text, width, mode);
    return;
  }
  const QFontMetricsF metrics(font_.toQFont());
  const bool oneLine = maxLines == 1;
  QTextLayout layout(text, font_.toQFont());
  QTextOption option;
  option.setWrapMode(oneLine ? QTextOption::ManualWrap : wrapModeFor(mode));
  layout.setTextOption(option);
  layout.beginLayout();
  int lastStart = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    if (std::isfinite(width)) {
      line.setLineWidth(width);
    } else {
      line.setLineWidth(1e7);
    }
    lastStart = line.textStart();
    if (maxLines > 0 && static_cast<int>(lines_.size()) == maxLines - 1) {
      // The last allowed line takes the rest of the text, truncated or clipped to the width.
      QString rest = text.mid(lastStart);
      truncated_ = line.textStart() + line.textLength() < text.size() || metrics.horizontalAdvance(rest) > width;
      rest.replace(QChar::LineSeparator, ' ');
      if (truncated_ && elideModeFor(mode) != Qt::ElideNone) rest = metrics.elidedText(rest, elideModeFor(mode), width);
      lines_.push_back({rest, std::min(width, metrics.horizontalAdvance(rest))});
      break;
    }
    QString part = text.mid(line.textStart(), line.textLength());
    while (part.endsWith(QChar::LineSeparator)) part.chop(1);
    lines_.push_back({part, lineBreakWidth(line, text, [this](qsizetype) { return font_.toQFont(); })});
  }
  layout.endLayout();
}

// One unbroken line needs no line breaking: measured once, elided when it overflows, as the last line below.
void TextLayout::fitOneLine(const QString& text, double width, LineBreakMode mode) {
  const QFontMetricsF metrics(font_.toQFont());
  const double advance = metrics.horizontalAdvance(text);
  truncated_ = advance > width;
  if (!truncated_ || elideModeFor(mode) == Qt::ElideNone) {
    lines_.push_back({text, std::min(width, advance)});
    return;
  }
  const QString elided = metrics.elidedText(text, elideModeFor(mode), width);
  lines_.push_back({elided, std::min(width, metrics.horizontalAdvance(elided))});
}

Size TextLayout::size() const {
  double width = 0;
  for (const auto& line : lines_) width = std::max(width, line.width);
  return {std::ceil(width), std::ceil(lines_.size() * font_.lineHeight())};
}

std::vector<std::string> TextLayout::lineTexts() const {
  std::vector<std::string> texts;
  for (const auto& line : lines_) texts.push_back(line.text.toStdString());
  return texts;
}

void TextLayout::draw(QPainter& painter, const Rect& rect, TextAlignment alignment, const Color& color) const {
  painter.save();
  painter.setFont(font_.toQFont());
  // Glyphs under a painter opacity leave the engine's fast path for spans it hands to its threads and waits on;
  // the opacity folded into the pen draws the same.
  QColor pen = color.toQColor();
  pen.setAlphaF(pen.alphaF() * static_cast<float>(painter.opacity()));
  painter.setOpacity(1);
  painter.setPen(pen);
  const double lineHeight = font_.lineHeight();
  const double ascent = font_.ascender();
  const auto& glyphs = shaped();
  double y = rect.y();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    double x = rect.x();
    if (alignment == TextAlignment::Center) x += (rect.width() - lines_[i].width) / 2;
    if (alignment == TextAlignment::Right) x += rect.width() - lines_[i].width;
    // The runs sit on their own baseline; the line's is one ascent of the label's font down.
    const QPointF at(x, y + ascent - glyphs[i].ascent);
    for (const auto& run : glyphs[i].runs) painter.drawGlyphRun(at, run);
    y += lineHeight;
  }
  painter.restore();
}

const std::vector<TextLayout::Shaped>& TextLayout::shaped() const {
  if (shaped_.size() == lines_.size()) return shaped_;
  shaped_.clear();
  for (const auto& line : lines_) {
    QTextLayout layout(line.text, font_.toQFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine shapedLine = layout.createLine();
    Shaped one;
    if (shapedLine.isValid()) {
      shapedLine.setLineWidth(1e7);
      shapedLine.setPosition({0, 0});
      one.ascent = shapedLine.ascent();
    }
    layout.endLayout();
    one.runs = layout.glyphRuns();
    shaped_.push_back(std::move(one));
  }
  return shaped_;
}

Size TextLayout::sizeOfText(const std::string& text, const Font& font, Size constraint, LineBreakMode mode) {
  // A height of the greatest float is unlimited too; its line count would not fit an int.
  const double fit = std::floor(constraint.height / font.lineHeight());
  const int maxLines = std::isfinite(fit) && fit < 1e6 ? std::max(1, static_cast<int>(fit)) : 0;
  return TextLayout(text, font, constraint.width, maxLines, mode).size();
}

namespace {

// Rows measure the same short texts (dates, counts, names) again and again, and shaping is the cost.
std::unordered_map<std::string, Size>& measuredLines() {
  thread_local std::unordered_map<std::string, Size> measured;
  return measured;
}

}  // namespace

Size TextLayout::sizeOfLine(const std::string& text, const Font& font) {
  // A long text is rarely measured twice, and kept it would hold its bytes until the next clear.
  if (text.size() > kRememberedLineBytes) return TextLayout(text, font, kUnlimited, 1, LineBreakMode::Clip).size();
  auto& measured = measuredLines();
  std::string key = font.toQFont().key().toStdString();
  key += '\0';
  key += text;
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  if (measured.size() >= kRememberedLines) measured.clear();
  const Size size = TextLayout(text, font, kUnlimited, 1, LineBreakMode::Clip).size();
  measured.emplace(std::move(key), size);
  return size;
}

std::size_t rememberedLineBytes() {
  std::size_t bytes = 0;
  for (const auto& [key, size] : measuredLines()) bytes += key.size();
  return bytes;
}

}  // namespace ui
