#pragma once
#include <QPointer>
#include <string>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "richtext/HVAttributedText.h"

namespace hv {

class ZLAttributedLabel;

// The emoticon label behind every post text: it turns a text's emoticon tokens into pictures on the text's
// baseline, one picture view per slot. A layout object: set text, font, colours, width and origin, call
// updateUI, add view() to the cell and read its height.
class ZLAttributedLabelEx {
 public:
  ZLAttributedLabelEx();
  ~ZLAttributedLabelEx();
  ZLAttributedLabelEx(const ZLAttributedLabelEx&) = delete;
  ZLAttributedLabelEx& operator=(const ZLAttributedLabelEx&) = delete;

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  double maxWidth() const { return maxWidth_; }
  void setMaxWidth(double width) { maxWidth_ = width; }
  ui::Point frameOrigin() const { return frameOrigin_; }
  void setFrameOrigin(ui::Point origin);
  const ui::Font& font() const;
  void setFont(const ui::Font& font);
  void setTextColor(const ui::Color& color);
  void setKerning(double kerning);
  void setLeading(double leading);

  // The label, which the caller adds to its view tree (the caller's tree owns it once added).
  ZLAttributedLabel* view() const;
  void updateUI();

  // The emoticon side for a font: the whole-point height of "gH".
  static double emojiSide(const ui::Font& font);
  // The converted text of a post in a font, as the label shows it.
  static HVAttributedText help2GetAttributedStringWithText(const std::string& text, const ui::Font& font);
  // The frame updateUI gives a label of that text, font, origin, width and kerning, with no label made.
  static ui::Rect frameWithText(const std::string& text, const ui::Font& font, ui::Point origin, double maxWidth,
                                double kerning);
  // The height the text takes within the width (no line spacing or kerning); 0 for no text.
  static double heightWithText(const std::string& text, const ui::Font& font, double maxWidth);

 private:
  void placeImageViews();

  std::string text_;
  double maxWidth_ = 0;
  ui::Point frameOrigin_;
  QPointer<ZLAttributedLabel> label_;
};

}  // namespace hv
