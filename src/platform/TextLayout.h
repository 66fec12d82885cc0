#pragma once
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QString>
#include <limits>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"

namespace ui {

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

// Lines of one text in one font within a width: the single place where text is broken, measured and drawn,
// so a measured size is exactly what a label then draws.
class TextLayout {
 public:
  static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

  // maxLines 0 means as many as the text needs.
  TextLayout(const std::string& text, const Font& font, double width = kUnlimited, int maxLines = 0,
             LineBreakMode mode = LineBreakMode::WordWrap);

  // Whole points, as the phone platform rounds measured text up.
  Size size() const;
  int lineCount() const { return static_cast<int>(lines_.size()); }
  bool isTruncated() const { return truncated_; }
  std::vector<std::string> lineTexts() const;
  // Draws the lines from the top of rect, each aligned within rect's width.
  void draw(QPainter& painter, const Rect& rect, TextAlignment alignment, const Color& color) const;

  // The size of a text wrapped within `constraint` (unlimited height when it is kUnlimited).
  static Size sizeOfText(const std::string& text, const Font& font, Size constraint,
                         LineBreakMode mode = LineBreakMode::WordWrap);
  // The size of a text on one line.
  static Size sizeOfLine(const std::string& text, const Font& font);

 private:
  struct Line {
    QString text;
    double width;
  };
  // One line's glyphs, shaped once: drawing a string shapes it again each time it is drawn.
  struct Shaped {
    QList<QGlyphRun> runs;
    double ascent = 0;
  };
  void breakLines(const QString& text, double width, int maxLines, LineBreakMode mode);
  void fitOneLine(const QString& text, double width, LineBreakMode mode);
  const std::vector<Shaped>& shaped() const;

  Font font_;
  std::vector<Line> lines_;
  bool truncated_ = false;
  mutable std::vector<Shaped> shaped_;
};

}  // namespace ui
