#pragma once
#include <QTextLayout>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

class QPainter;

namespace ui {

// Runs of one text (UTF-16 indices) with their face, colour, stroke and underline.
struct AttributedRun {
  std::size_t start = 0;
  std::size_t length = 0;
  Font font;
  Color color = Color::black();
  Color strokeColor = Color::clear();
  double strokeWidth = 0;  // 0 none; the outline is drawn this wide
  bool underline = false;
};

// A placeholder character that takes `width` on its line and rises `ascent` above the baseline; it is not drawn.
struct InlineSlot {
  std::size_t location = 0;
  double width = 0;
  double ascent = 0;
};

// Rich text laid out within a width on QTextLayout: runs, inline slots, extra space between lines and kerning in
// whole points. One layout measures and draws, so the size it reports is what it draws.
class AttributedTextLayout {
 public:
  AttributedTextLayout(std::u16string text, const std::vector<AttributedRun>& runs, std::vector<InlineSlot> inlineSlots,
                       double width, double lineSpacing = 0, double kerning = 0);

  // The size the text needs: the widest line and every line with the spacing between them.
  Size size() const { return size_; }
  int lineCount() const { return layout_->lineCount(); }
  // Each slot's box in the layout's coordinates, in slot order; nothing for a slot beyond the laid-out lines.
  const std::vector<std::optional<Rect>>& slotRects() const { return slotRects_; }
  // The box of each character the laid-out lines draw (spaces draw nothing), for tests that check where text went.
  std::vector<Rect> characterRects() const;
  void draw(QPainter& painter, Point origin) const;

 private:
  void place(double width, double lineSpacing);
  QFont fontAt(qsizetype at) const;

  std::unique_ptr<QTextLayout> layout_;
  std::vector<InlineSlot> slots_;
  std::vector<std::optional<Rect>> slotRects_;
  Size size_;
};

}  // namespace ui
