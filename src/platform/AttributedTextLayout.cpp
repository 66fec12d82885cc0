/*
 * Lays out styled text with reserved gaps on one QTextLayout. The constructor turns runs and slots
 * into format ranges over a copy of the text that keeps its length, then places the lines once.
 * Placement fills the slot boxes and the total size; afterwards the object only answers questions
 * and draws, so a new width needs a new object.
 */
#include "platform/AttributedTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

#include "platform/LineBreakWidth.h"

namespace ui {

namespace {
// The text must hold this character at each slot's location, because slotFormat takes off exactly
// its advance.
constexpr char16_t kPlaceholder = u'-';

QTextCharFormat runFormat(const AttributedRun& run, double kerning) {
  QTextCharFormat format;
  format.setFont(run.font.toQFont());
  format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  format.setFontLetterSpacing(kerning);
  format.setForeground(run.color.toQColor());
  // The sign of the stroke width is dropped: -3 and 3 both give an outline 3 wide.
  if (run.strokeWidth != 0) format.setTextOutline(QPen(run.strokeColor.toQColor(), std::abs(run.strokeWidth)));
  format.setFontUnderline(run.underline);
  return format;
}

// A slot's character takes exactly the slot's width and draws nothing.
QTextCharFormat slotFormat(const QFont& font, const InlineSlot& slot, double kerning) {
  QTextCharFormat format;
  format.setFont(font);
  format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  // Absolute spacing is added to the character's own advance, so that advance is taken off first:
  // for a slot 20 wide over a hyphen 5 wide the spacing is 15, and 5 + 15 makes 20. Kerning comes
  // on top, as it does for run characters.
  format.setFontLetterSpacing(slot.width - QFontMetricsF(font).horizontalAdvance(QChar(kPlaceholder)) + kerning);
  format.setForeground(Qt::transparent);
  return format;
}
// The text's line breaks as the layout knows them: it breaks only at the line separator and would draw a line
// feed as a space. Each break stays one character, so runs and slots keep their places; the carriage return of a
// CR LF pair draws nothing.
QString withLineSeparators(const std::u16string& text) {
  QString q(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  for (qsizetype i = 0; i < q.size(); ++i) {
    const char16_t c = q[i].unicode();
    if (c == u'\r' && i + 1 < q.size() && q[i + 1] == u'\n') {
      // The zero-width space keeps the pair two characters long while the line feed after it makes
      // the one break. Two separators would leave an empty line between.
      q[i] = QChar(0x200B);
    } else if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2029) {
      q[i] = QChar::LineSeparator;
    }
  }
  return q;
}

}  // namespace

AttributedTextLayout::AttributedTextLayout(std::u16string text, const std::vector<AttributedRun>& runs,
                                           std::vector<InlineSlot> inlineSlots, double width, double lineSpacing,
                                           double kerning)
    : slots_(std::move(inlineSlots)) {
  layout_ = std::make_unique<QTextLayout>(withLineSeparators(text));
  QList<QTextLayout::FormatRange> formats;
  // Ends as the font of the last run that starts inside the text; it sets the hyphen advance
  // measured for every slot.
  QFont slotFont = runs.empty() ? Font().toQFont() : runs.front().font.toQFont();
  for (const AttributedRun& run : runs) {
    if (run.start >= text.size()) continue;
    // Clamped by subtraction, so a huge length cannot overflow: in a text of 10, a run at 8 with
    // length 5 keeps 2.
    const auto runLength = static_cast<int>(std::min(run.length, text.size() - run.start));
    formats.append({static_cast<int>(run.start), runLength, runFormat(run, kerning)});
    slotFont = run.font.toQFont();
  }
  // Slots are appended after the runs, so fontAt, searching from the back, meets a slot's format
  // before that of the run beneath it.
  for (const InlineSlot& slot : slots_) {
    if (slot.location < text.size())
      formats.append({static_cast<int>(slot.location), 1, slotFormat(slotFont, slot, kerning)});
  }
  layout_->setFormats(formats);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setUseDesignMetrics(true);
  layout_->setTextOption(option);
  place(width, lineSpacing);
}

// Lines one under the other: each as high as its tallest run or slot above the baseline, then its descent, then
// the extra spacing before the next.
void AttributedTextLayout::place(double width, double lineSpacing) {
  // A slot that no line covers keeps its nullopt.
  slotRects_.assign(slots_.size(), std::nullopt);
  layout_->beginLayout();
  double top = 0;
  double widest = 0;
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    line.setLineWidth(width);
    const auto first = static_cast<std::size_t>(line.textStart());
    const auto last = first + static_cast<std::size_t>(line.textLength());
    double ascent = line.ascent();
    for (const InlineSlot& slot : slots_) {
      if (slot.location >= first && slot.location < last) ascent = std::max(ascent, slot.ascent);
    }
    if (top > 0) top += lineSpacing;
    const double baseline = top + ascent;
    // Qt places a line by its top, so a tall slot pushes the text down: at top 0, with a text
    // ascent of 12 and a slot ascent of 30, the baseline is 30 and the line sits at 18.
    line.setPosition(QPointF(0, baseline - line.ascent()));
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const InlineSlot& slot = slots_[i];
      if (slot.location < first || slot.location >= last) continue;
      const double x = line.cursorToX(static_cast<int>(slot.location));
      slotRects_[i] = Rect{x, baseline - slot.ascent, slot.width, slot.ascent};
    }
    widest = std::max(widest, lineBreakWidth(line, layout_->text(), [this](qsizetype at) { return fontAt(at); }));
    top = baseline + line.descent();
  }
  layout_->endLayout();
  size_ = {widest, top};
}

// The last matching range wins; a character outside every range has the layout's own font.
QFont AttributedTextLayout::fontAt(qsizetype at) const {
  const auto formats = layout_->formats();
  for (auto range = formats.rbegin(); range != formats.rend(); ++range) {
    if (at >= range->start && at < range->start + range->length) return range->format.font();
  }
  return layout_->font();
}

std::vector<Rect> AttributedTextLayout::characterRects() const {
  std::vector<Rect> rects;
  for (int i = 0; i < layout_->lineCount(); ++i) {
    const QTextLine line = layout_->lineAt(i);
    for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
      // Line separators count as spaces too, so an index into the result is not an index into the
      // text.
      if (layout_->text()[at].isSpace()) continue;
      const double x = line.cursorToX(at);
      rects.push_back(Rect{x, line.y(), line.cursorToX(at + 1) - x, line.ascent() + line.descent()});
    }
  }
  return rects;
}

void AttributedTextLayout::draw(QPainter& painter, Point origin) const {
  layout_->draw(&painter, QPointF(origin.x, origin.y));
}

}  // namespace ui
