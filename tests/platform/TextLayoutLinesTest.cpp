#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "platform/AttributedTextLayout.h"
#include "platform/TextLayout.h"
#include "support/PlatformTest.h"
#include "support/ShownWhole.h"

namespace {

using ui::AttributedTextLayout;
using ui::Font;
using ui::TextLayout;

class TextLayoutLinesTest : public hvtest::PlatformTest {};

// A label measures its text at a width, takes the measured size in whole points as its frame and lays the text out
// again in that frame to draw it: the frame holds the lines measured, whatever width measured them. A Latin
// letter after Chinese leans past its advance, and with a space after it the measure left that out, so the letter
// went to a line the frame does not hold. Each text is measured at every whole width from its one-line width down
// (one line just as wide, the letter just fitting or not, two lines and more), as plain text and as the emoticon
// label's attributed text, which ends in a space and shows an emoticon as a picture.
TEST_F(TextLayoutLinesTest, TextLaidOutInItsMeasuredSizeDrawsTheLinesMeasured) {
  const Font font = Font::systemFont(15);
  auto texts = hvtest::textsShownWhole();
  texts.push_back("一二三四五六七A 八九十");
  texts.push_back("好的-");  // the emoticon label's placeholder for a picture
  for (const auto& text : texts) {
    const std::u16string attributed = QString::fromStdString(text + " ").toStdU16String();
    const std::vector<ui::AttributedRun> runs{{0, attributed.size(), font}};
    std::vector<ui::InlineSlot> pictures;
    if (text.ends_with('-')) pictures.push_back({attributed.size() - 2, 18, 18});
    const double oneLine = std::ceil(TextLayout(text, font).size().width);
    for (double width = oneLine + 1; width >= 20; --width) {
      SCOPED_TRACE("\"" + text + "\" at " + std::to_string(width));
      const AttributedTextLayout measured(attributed, runs, pictures, width);
      const ui::Rect sized{0, 0, std::ceil(measured.size().width), measured.size().height};
      const AttributedTextLayout drawn(attributed, runs, pictures, sized.width());
      EXPECT_EQ(drawn.lineCount(), measured.lineCount());
      EXPECT_EQ(drawn.characterRects(), measured.characterRects());
      hvtest::expectDrawnInside(drawn, sized);
      for (const std::string& plainText : {text, text + " "}) {
        const TextLayout plain(plainText, font, width);
        EXPECT_EQ(TextLayout(plainText, font, plain.size().width).lineTexts(), plain.lineTexts());
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
