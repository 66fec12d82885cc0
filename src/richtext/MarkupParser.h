#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "richtext/HVAttributedText.h"

namespace hv {

// The small tag language of post texts: plain text with font tags (colour, stroke, face for the text that
// follows) and img tags (an inline slot), every other tag dropped. One parser per conversion; its properties
// carry over from tag to tag. One linear pass: hostile markup costs no more than plain text.
class MarkupParser {
 public:
  static constexpr double kFontSize = 24;
  static constexpr int kMaxSlotSide = 1024;

  MarkupParser() = default;

  HVAttributedText attrStringFromMarkup(std::string_view markup);
  HVAttributedText attrStringFromMarkup(std::u16string_view markup);
  // Decodes the entities of the markup's text once: &lt; &gt; &amp; &quot; &#39; &apos;.
  static std::u16string escapedString(std::u16string_view text);

  std::string font = "ArialMT";
  HVColor color{0, 0, 0, 1};
  HVColor strokeColor{1, 1, 1, 1};
  double strokeWidth = 0;
  const std::vector<HVAttributedText::Slot>& images() const { return images_; }

  // A named colour ("red"), as the platform's named colour constructors know them.
  static bool colorNamed(std::u16string_view name, HVColor& color);

 private:
  void appendText(HVAttributedText& result, std::u16string_view chunk) const;
  void applyFontTag(std::u16string_view body);
  void appendSlot(HVAttributedText& result, std::u16string_view body);

  std::vector<HVAttributedText::Slot> images_;
};

}  // namespace hv
