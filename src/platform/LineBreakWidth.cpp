#include "platform/LineBreakWidth.h"

#include <QFontMetricsF>
#include <algorithm>

namespace ui {

double lineBreakWidth(const QTextLine& line, const QString& text, const std::function<QFont(qsizetype)>& fontAt) {
  const double natural = line.naturalTextWidth();
  const qsizetype start = line.textStart();
  const qsizetype length = line.textLength();
  qsizetype end = start + length;
  while (end > start && text[end - 1].isSpace()) --end;
  // Without spaces after it the glyph's ink is in the natural width already.
  if (end == start + length || end == start || text[end - 1].isSurrogate()) return natural;
  const double overhang = std::max(0.0, -QFontMetricsF(fontAt(end - 1)).rightBearing(text[end - 1]));
  return std::max(natural, line.cursorToX(static_cast<int>(end)) - line.x() + overhang);
}

}  // namespace ui
