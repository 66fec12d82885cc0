#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Label.h"

namespace hv {

// A label that sizes its height to its text, or to a number of one-line heights.
class HVUILabel : public ui::Label {
  Q_OBJECT

 public:
  using ui::Label::Label;
  using ui::Label::setText;

  // The text wrapped by words within the width, of unlimited height.
  static ui::Size HVUILabelGetSizeWithText(const std::string& text, const ui::Font& font, double width);
  ui::Size getCGsizeWithText(const std::string& text) const;
  // A non-empty text sets the lines, then the height (lines times a one-line sample, or the whole text for 0
  // lines), then the text; anything else only clears the text.
  void setText(const std::optional<std::string>& text, int lines);
  void setText(const std::optional<std::string>& text, int lines, const ui::Font& font);
  // A non-empty text makes the label exactly as high and then as wide as the text; anything else clears it.
  void setAutoresizeHeightText(const std::optional<std::string>& text);
};

// A label that can underline every line of its text, for links and announcements.
class HVUnderLineLabel : public ui::Label {
  Q_OBJECT

 public:
  struct Line {
    double length;
    double y;
  };

  explicit HVUnderLineLabel(const ui::Rect& frame = {});

  void setUnderLineLabelText(const std::string& text, double size);
  void setUnderLineLabelText(const std::string& text, const ui::Color& color, double size);
  bool shouldShowLine = false;
  double fontSize() const { return fontSize_; }

  // The underlines of a label of that height and width whose lines are counted by fontSize, for text one line
  // of which is textWidth wide in a font of pointSize.
  static std::vector<Line> underlines(double height, double width, double fontSize, double pointSize, double textWidth);
  // One underline for each line of the label's height in its own font.
  std::vector<Line> underlines() const;

 protected:
  void drawRect(QPainter& painter, const ui::Rect& rect) override;

 private:
  static std::vector<Line> linesOf(double n, double height, double width, double pointSize, double textWidth);
  double fontSize_ = 0;
};

}  // namespace hv
