#pragma once
// Texts a label that sizes itself to its text must show whole, and the checks that it does: every character it
// draws lies inside the rectangle it was sized to, on the lines it measured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AttributedTextLayout.h"
#include "platform/Label.h"
#include "platform/TextLayout.h"

namespace hvtest {

// A Latin letter after Chinese (an "A" leans past its advance), Latin then Chinese, an emoticon last, two lines.
inline const std::vector<std::string>& textsShownWhole() {
  static const std::vector<std::string> texts{
      "测试A",   "walk7 焦点测试A", "一二三四五六七A",
      "abc测试", "好的[微笑]",      "今天天气很好，我们一起去公园散步吧，路线已经定好了，周末见A"};
  return texts;
}

// The longest text of Chinese, Latin and a last "A" that one line of `width` holds after `before`: a line as long
// as a label takes.
inline std::string lineAsWideAs(double width, const ui::Font& font, const std::string& before = "") {
  std::string line;
  const auto fits = [&](const char* more) {
    return ui::TextLayout::sizeOfLine(before + line + more + "A", font).width <= width;
  };
  while (fits("一")) line += "一";
  while (fits("a")) line += "a";
  return line + "A";
}

inline bool laidOutInside(const ui::Rect& frame, const ui::Rect& r) {
  constexpr double kSlack = 0.01;
  return r.x() >= frame.x() - kSlack && r.y() >= frame.y() - kSlack && r.maxX() <= frame.maxX() + kSlack &&
         r.maxY() <= frame.maxY() + kSlack;
}

// `frame` in the layout's coordinates.
inline void expectDrawnInside(const ui::AttributedTextLayout& drawn, const ui::Rect& frame) {
  const auto characters = drawn.characterRects();
  EXPECT_FALSE(characters.empty());
  for (const ui::Rect& c : characters) {
    EXPECT_TRUE(laidOutInside(frame, c)) << "a character at " << c.x() << "," << c.y() << " " << c.width() << "x"
                                         << c.height() << " outside " << frame.width() << "x" << frame.height();
  }
}

// The lines a label draws in its bounds hold its whole text, as many as it measured, inside the bounds.
inline void expectShownWhole(const ui::Label& label) {
  const ui::TextLayout drawn = label.layout();
  std::string shown;
  for (const auto& line : drawn.lineTexts()) shown += line;
  EXPECT_EQ(shown, label.text());
  EXPECT_FALSE(drawn.isTruncated());
  EXPECT_EQ(drawn.size().height, label.sizeThatFits({label.w(), 0}).height) << "lines drawn are lines measured";
  EXPECT_LE(drawn.size().width, label.w());
  EXPECT_LE(drawn.size().height, label.h() + 0.01);
}

}  // namespace hvtest
