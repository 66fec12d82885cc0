/*
 * Checks how text is measured, broken into lines and painted. The measuring tests call TextLayout
 * directly, while the label tests set a Label's properties and then ask for its layout or render
 * it to an image and read the pixels. No stored pictures are involved: expected results come from
 * the font's own line height, from fixed limits, or from a second label or drawing that must come
 * out the same.
 */
#include "platform/Label.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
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
      // Glyph index 0 is a font's missing-glyph box, so another index means the character was
      // found. A failure names the font of the run, as one string can be drawn from several fonts.
      for (const auto glyph : run.glyphIndexes())
        EXPECT_NE(glyph, 0u) << text << " in " << run.rawFont().familyName().toStdString();
    }
  }
}

TEST_F(LabelTest, LongLinesAreMeasuredButNotRemembered) {
  const Font font = Font::systemFont(14);
  // The count is read first and compared later, since text measured earlier in the process may
  // already be remembered.
  const std::size_t before = ui::rememberedLineBytes();
  for (int i = 0; i < 64; ++i) {
    // The letter repeats after 26 rounds, so the index is appended: rounds 0 and 26 both measure a
    // row of "a", but one ends in 0 and the other in 26. No line can be answered from an earlier
    // one.
    const std::string line(20000, static_cast<char>('a' + i % 26));
    EXPECT_GT(TextLayout::sizeOfLine(line + std::to_string(i), font).width, 1000);
  }
  // The allowance is 64 * 512 = 32,768 bytes, so keeping the text of just two lines, over 40,000
  // bytes, would already exceed it.
  EXPECT_LE(ui::rememberedLineBytes(), before + 64 * 512) << "each long line's bytes were kept";
}

TEST_F(LabelTest, MeasuredTextWrapsWithinTheWidthInWholePoints) {
  const Font font = Font::systemFont(14);
  const auto one = TextLayout::sizeOfLine("测试", font);
  EXPECT_GT(one.width, 20);
  EXPECT_EQ(one.height, std::ceil(font.lineHeight()));
  const auto wrapped = TextLayout::sizeOfText("测试测试测试测试测试 wrap these words", font, {60, TextLayout::kUnlimited});
  EXPECT_LE(wrapped.width, 60);
  // At least three lines are expected. The point taken off allows for rounding a block once but a
  // single line by itself: at a line height of 16.4, three lines give ceil(49.2) = 50, while 3 *
  // 17 is 51.
  EXPECT_GE(wrapped.height, 3 * one.height - 1);
  const auto capped = TextLayout::sizeOfText("测试测试测试测试测试测试", font, {60, font.lineHeight() * 2});
  EXPECT_EQ(capped.height, std::ceil(2 * font.lineHeight()));
  // Empty text takes no room at all, not the height of one empty line.
  EXPECT_EQ(TextLayout::sizeOfText("", font, {60, 100}), (ui::Size{0, 0}));
}

TEST_F(LabelTest, LineBreakModesTruncateOrClipTheLastLine) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz";
  struct Case {
    LineBreakMode mode;
    int lines;
    bool startsWithEllipsis, endsWithEllipsis;
  };
  // Clip and TruncatingMiddle both expect no ellipsis at either end, for different reasons: the
  // first draws none, the second puts it inside the line. The check after the loop tells them
  // apart.
  const std::vector<Case> cases = {
      {LineBreakMode::TruncatingTail, 1, false, true},  {LineBreakMode::TruncatingHead, 1, true, false},
      {LineBreakMode::Clip, 1, false, false},           {LineBreakMode::TruncatingTail, 2, false, true},
      {LineBreakMode::TruncatingMiddle, 1, false, false},
  };
  for (const auto& c : cases) {
    TextLayout layout(text, Font::systemFont(14), 100, c.lines, c.mode);
    const auto lines = layout.lineTexts();
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    // This holds for Clip too: truncation means that text was left out, with or without an
    // ellipsis.
    EXPECT_TRUE(layout.isTruncated());
    // With two lines the start is looked for on the first and the end on the last, so the tail
    // case also shows that the ellipsis waits for the final line.
    EXPECT_EQ(lines.front().starts_with("…"), c.startsWithEllipsis) << lines.front();
    EXPECT_EQ(lines.back().ends_with("…"), c.endsWithEllipsis) << lines.back();
    EXPECT_LE(layout.size().width, 100);
  }
  const auto middle = TextLayout(text, Font::systemFont(14), 100, 1, LineBreakMode::TruncatingMiddle).lineTexts();
  EXPECT_NE(middle.front().find("…"), std::string::npos);
}

TEST_F(LabelTest, LineBreaksInTheTextStartNewLinesUnlessOneLineIsAsked) {
  EXPECT_EQ(TextLayout("第一行\n第二行", Font::systemFont(14)).lineTexts(), (std::vector<std::string>{"第一行", "第二行"}));
  // With a limit of one line the newline becomes a space, so the text after it is kept.
  EXPECT_EQ(TextLayout("a\nb", Font::systemFont(14), TextLayout::kUnlimited, 1).lineTexts(),
            (std::vector<std::string>{"a b"}));
}

TEST_F(LabelTest, ALabelDrawsAsManyLinesAsFitAndMeasuresWhatItDraws) {
  Label label(Rect{0, 0, 80, 100});
  label.setFont(Font::systemFont(15));
  label.setText("今天天气很好，我们一起去公园散步吧");
  label.setNumberOfLines(0);
  // The height of 0 passed here sets no limit: the result must equal a measurement with unlimited
  // height.
  const auto fits = label.sizeThatFits({80, 0});
  EXPECT_EQ(fits, TextLayout::sizeOfText(label.text(), label.font(), {80, TextLayout::kUnlimited}));
  // The measured height is rounded up to whole points, so the division can come out slightly above
  // a whole number and lround brings it back. The counts agree as long as that height fits in the
  // label's 100 points.
  EXPECT_EQ(label.layout().lineCount(), std::lround(fits.height / label.font().lineHeight()));
  label.setH(label.font().lineHeight() * 2);
  EXPECT_EQ(label.layout().lineCount(), 2);
  EXPECT_TRUE(label.layout().isTruncated());
  // The frame still has room for two lines, so the line limit is what cuts the text to one.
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
  // At scale 1 a pixel is a point, so the rows found below compare directly with the label's
  // height of 40.
  const QImage image = label.renderImage(1);
  int firstInk = -1, lastInk = -1;
  bool red = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < 30; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Dark in both red and green means the black text. The red shadow fails the first test and
      // the white background fails both, so neither shifts the rows counted as ink.
      if (c.red() < 100 && c.green() < 100) {
        if (firstInk < 0) firstInk = y;
        lastInk = y;
      }
      red = red || (c.red() > 200 && c.green() < 80);
    }
  }
  ASSERT_GE(firstInk, 0);
  // The middle of the inked rows should lie near 40 / 2 = 20; ink from row 14 to row 26, for
  // instance, gives exactly 20.
  EXPECT_NEAR((firstInk + lastInk) / 2.0, 20, 4);
  EXPECT_TRUE(red) << "the shadow shows below the text";
}

// A label under a translucent parent draws as its colour at that opacity would.
TEST_F(LabelTest, ATranslucentLabelDrawsAsItsColourAtThatOpacity) {
  const auto drawn = [](double viewAlpha, double colourAlpha) {
    ui::View root(Rect{0, 0, 120, 30});
    // At scale 2 this origin lands at pixel 1 across and 0.6 down, so the comparison also covers a
    // label that is off the pixel grid.
    auto* label = new Label(Rect{0.5, 0.3, 120, 30});
    label->setText("主播好 hello");
    label->setFont(Font::systemFont(14));
    label->setTextColor(ui::Color::fromRGB255(20, 90, 200, colourAlpha));
    label->setAlpha(viewAlpha);
    root.addSubview(label);
    return root.renderImage(2);
  };
  const QImage faded = drawn(0.5, 1), expected = drawn(1, 0.5);
  int largest = 0;
  for (int y = 0; y < faded.height(); ++y) {
    for (int x = 0; x < faded.width(); ++x) {
      // The root gets no background here, so the alpha of a pixel shows how strongly the text
      // covers it. The largest difference over the picture counts, and 2 of 255 steps are left for
      // rounding.
      largest = std::max(largest, std::abs(qAlpha(faded.pixel(x, y)) - qAlpha(expected.pixel(x, y))));
    }
  }
  EXPECT_LE(largest, 2);
}

// A label keeps its lines between frames, and lays them out anew when what they depend on changes.
TEST_F(LabelTest, ALabelRedrawsItsLinesWhenTheirTextFontSizeOrBreaksChange) {
  const auto configure = [](Label& label) {
    label.setText("来自上海的问候，大家晚上好 and a few words more");
    label.setFont(Font::systemFont(14));
    label.setNumberOfLines(2);
    label.setLineBreakMode(LineBreakMode::WordWrap);
  };
  const std::vector<std::function<void(Label&)>> changes = {
      [](Label& l) { l.setText("点个赞"); },
      [](Label& l) { l.setFont(Font::systemFont(20)); },
      [](Label& l) { l.setFrame(Rect{0, 0, 200, 80}); },
      [](Label& l) { l.setNumberOfLines(1); },
      [](Label& l) { l.setLineBreakMode(LineBreakMode::TruncatingHead); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // A new pair for each change keeps the changes from adding up. The first label is rendered
    // before its change and so has lines to keep; the second is changed before its first drawing
    // and shows what a layout from scratch gives.
    Label shown(Rect{0, 0, 90, 80}), fresh(Rect{0, 0, 90, 80});
    configure(shown);
    configure(fresh);
    const QImage before = shown.renderImage(2);
    changes[i](shown);
    changes[i](fresh);
    EXPECT_NE(shown.renderImage(2), before) << "change " << i;
    // Differing from the old picture is not enough, as a partly renewed layout would differ too;
    // it must also match the fresh label.
    EXPECT_EQ(shown.renderImage(2), fresh.renderImage(2)) << "change " << i;
  }
}

}  // namespace
