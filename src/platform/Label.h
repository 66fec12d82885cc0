#pragma once
#include <optional>
#include <string>

#include "platform/Font.h"
#include "platform/TextLayout.h"
#include "platform/View.h"

namespace ui {

// Read-only text: one font and colour, aligned, on a set number of lines, centred vertically.
class Label : public View {
  Q_OBJECT

 public:
  explicit Label(const Rect& frame = {});

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  const Color& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(const Color& color);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return lines_; }  // 0: as many as needed
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(LineBreakMode mode);
  const Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(const Color& color);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);

  // A one-line label's font shrinks until the text fits its width, not below the scale factor × its size.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);
  // The font the text is drawn in: the label's font, or a smaller one while shrinking to fit.
  Font displayedFont() const;

  // The lines as drawn in the current bounds.
  TextLayout layout() const;
  Size sizeThatFits(Size size) const override;
  std::string displayedText() const override { return text_; }

 protected:
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  int linesThatFit(double height) const;
  const TextLayout& shownLayout() const;

  std::string text_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  Color highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  TextAlignment alignment_ = TextAlignment::Left;
  int lines_ = 1;
  LineBreakMode lineBreak_ = LineBreakMode::TruncatingTail;
  bool adjustsFontSize_ = false;
  double minimumScaleFactor_ = 0;
  Color shadowColor_;
  Size shadowOffset_{0, -1};
  mutable double fontLineHeight_ = 0;  // the font's, asked once per font
  mutable std::optional<TextLayout> laidOut_;
  mutable Size laidOutSize_;
};

}  // namespace ui
