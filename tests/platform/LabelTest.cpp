#include "platform/Label.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <vector>

#include "platform/LineSizes.h"
#include "platform/TextLayout.h"
#include "support/PlatformTest.h"

namespace {

using ui::Font;
using ui::Label;
using ui::LineBreakMode;
using ui::Rect;
using ui::TextLayout;

class LabelTest : public hvtest::PlatformTest {};

// Members write Chinese, full-width marks and emoji (a chat's "点个赞👍"): an installed font has every one, so none
// is drawn as the empty box of a missing glyph.
TEST_F(LabelTest, MembersTextsFindAGlyphForEveryCharacter) {
  for (const char* text : {"点个赞👍", "主播好！", "😀🎉❤️", "Hello, world"}) {
    QTextLayout layout(QString::fromUtf8(text), Font::systemFont(14).toQFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const auto& run : layout.glyphRuns()) {
      for (const auto glyph : run.glyphIndexes())
        EXPECT_NE(glyph, 0u) << text << " in " << run.rawFont().familyName().toStdString();
    }
  }
}

TEST_F(LabelTest, LongLinesAreMeasuredButNotRemembered) {
  const Font font = Font::systemFont(14);
  const std::size_t before = ui::rememberedLineBytes();
  for (int i = 0; i < 64; ++i) {
    const std::string line(20000, static_cast<char>('a' + i % 26));
    EXPECT_GT(TextLayout::sizeOfLine(line + std::to_string(i), font).width, 1000);
  }
  EXPECT_LE(ui::rememberedLineBytes(), before + 64 * 512) << "each long line's bytes were kept";
}

TEST_F(LabelTest, MeasuredTextWrapsWithinTheWidthInWholePoints) {
  const Font font = Font::systemFont(14);
  const auto one = TextLayout::sizeOfLine("测试", font);
  EXPECT_GT(one.width, 20);
  EXPECT_EQ(one.height, std::ceil(font.lineHeight()));
  const auto wrapped = TextLayout::sizeOfText("测试测试测试测试测试 wrap these words", font, {60, TextLayout::kUnlimited});
  EXPECT_LE(wrapped.width, 60);
  EXPECT_GE(wrapped.height, 3 * one.height - 1);
  const auto capped = TextLayout::sizeOfText("测试测试测试测试测试测试", font, {60, font.lineHeight() * 2});
  EXPECT_EQ(capped.height, std::ceil(2 * font.lineHeight()));
  EXPECT_EQ(TextLayout::sizeOfText("", font, {60, 100}), (ui::Size{0, 0}));
}

TEST_F(LabelTest, LineBreakModesTruncateOrClipTheLastLine) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
  struct Case {
    LineBreakMode mode;
    int lines;
    bool startsWithEllipsis, endsWithEllipsis;
  };
  const std::vector<Case> cases = {
      {LineBreakMode::TruncatingTail, 1, false, true},  {LineBreakMode::TruncatingHead, 1, true, false},
      {LineBreakMode::Clip, 1, false, false},           {LineBreakMode::TruncatingTail, 2, false, true},
      {LineBreakMode::TruncatingMiddle, 1, false, false},
  };
  for (const auto& c : cases) {
    TextLayout layout(text, Font::systemFont(14), 100, c.lines, c.mode);
    const auto lines = layout.lineTexts();
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    EXPECT_TRUE(layout.isTruncated());
    EXPECT_EQ(lines.front().starts_with("…"), c.startsWithEllipsis) << lines.front();
    EXPECT_EQ(lines.back().ends_with("…"), c.endsWithEllipsis) << lines.back();
    EXPECT_LE(layout.size().width, 100);
  }
  const auto middle = TextLayout(text, Font::systemFont(14), 100, 1, LineBreakMode::TruncatingMiddle).lineTexts();
  EXPECT_NE(middle.front().find("…"), std::string::npos);
}

TEST_F(LabelTest, LineBreaksInTheTextStartNewLinesUnlessOneLineIsAsked) {
  EXPECT_EQ(TextLayout("第一行\n第二行", Font::systemFont(14)).lineTexts(), (std::vector<std::string>{"第一行", "第二行"}));
  EXPECT_EQ(TextLayout("a\nb", Font::systemFont(14), TextLayout::kUnlimited, 1).lineTexts(),
            (std::vector<std::string>{"a b"}));
}

TEST_F(LabelTest, ALabelDrawsAsManyLinesAsFitAndMeasuresWhatItDraws) {
  Label label(Rect{0, 0, 80, 100});
  label.setFont(Font::systemFont(15));
  label.setText("今天天气很好，我们一起去公园散步吧");
  label.setNumberOfLines(0);
  const auto fits = label.sizeThatFits({80, 0});
  EXPECT_EQ(fits, TextLayout::sizeOfText(label.text(), label.font(), {80, TextLayout::kUnlimited}));
  EXPECT_EQ(label.layout().lineCount(), std::lround(fits.height / label.font().lineHeight()));
  label.setH(label.font().lineHeight() * 2);
  EXPECT_EQ(label.layout().lineCount(), 2);
  EXPECT_TRUE(label.layout().isTruncated());
  label.setNumberOfLines(1);
  EXPECT_EQ(label.layout().lineCount(), 1);
}

TEST_F(LabelTest, ALabelPaintsItsTextCentredVerticallyWithItsShadow) {
  Label label(Rect{0, 0, 100, 40});
  label.setBackgroundColor(ui::Color::white());
  label.setText("██");
  label.setFont(Font::systemFont(12));
  label.setTextColor(ui::Color::black());
  label.setShadowColor(ui::Color::red());
  label.setShadowOffset({0, 3});
  const QImage image = label.renderImage(1);
  int firstInk = -1, lastInk = -1;
  bool red = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < 30; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 100 && c.green() < 100) {
        if (firstInk < 0) firstInk = y;
        lastInk = y;
      }
      red = red || (c.red() > 200 && c.green() < 80);
    }
  }
  ASSERT_GE(firstInk, 0);
  EXPECT_NEAR((firstInk + lastInk) / 2.0, 20, 4);
  EXPECT_TRUE(red) << "the shadow shows below the text";
}

}  // namespace
