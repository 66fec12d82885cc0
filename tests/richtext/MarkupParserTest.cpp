/*
 * Checks the markup parser against a second implementation that runs the same grammar through ICU
 * regular expressions. Both conversions are flattened by describe() to one string, so a mismatch
 * in text, runs or slots shows as a readable diff. The first test feeds both sides fixed rows and
 * then seeded random markup. The later tests state expected values directly, for tags, slots and
 * entities and for oversized or malformed input.
 */
#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "richtext/MarkupParser.h"

namespace {

using hv::HVAttributedText;
using hv::MarkupParser;
using hv::toUtf16;
using hv::toUtf8;

// The colour, font and stroke width of every character, one line per run of equal attributes, and the slots:
// enough to compare two conversions.
std::string describe(const HVAttributedText& t) {
  // The text is written as UTF-8, but run starts, lengths and slot locations count UTF-16 units: 中
  // adds 1 to a length and three bytes to the text.
  std::string out = "text=" + toUtf8(t.text) + "\n";
  for (const auto& r : t.runs) {
    out += std::to_string(r.start) + "+" + std::to_string(r.length) + " " + r.fontName + " " +
           std::to_string(r.color.red) + "," + std::to_string(r.color.green) + "," + std::to_string(r.color.blue) +
           " w" + std::to_string(r.strokeWidth) + "\n";
  }
  for (const auto& s : t.images) {
    out += "img " + std::to_string(s.width) + "x" + std::to_string(s.height) + " '" + s.fileName + "' @" +
           std::to_string(s.location) + "\n";
  }
  return out;
}

// The conversion as the regular expressions describe it, run by ICU: the reference the one-pass parser must
// agree with.
class RegexReference {
 public:
  HVAttributedText convert(const std::u16string& markup) {
    MarkupParser state;  // only its properties, escaping and colour names
    HVAttributedText result;
    std::vector<HVAttributedText::Slot> images;
    // Each match is the shortest text up to a closed tag or the end. An unclosed "<" therefore
    // runs to the end as part of the text group. \Z also holds just before a final line
    // terminator, so "a\n" matches "a" and then twice emptily, and the newline never reaches the
    // text; the fixed rows ending in line breaks cover this.
    for (const icu::UnicodeString& match :
         all(u"(.*?)(<[^>]*+>|\\Z)", markup, UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL)) {
      // The buffer is not promised to end in a NUL, so the length goes along with the pointer.
      const std::u16string matched(reinterpret_cast<const char16_t*>(match.getBuffer()),
                                   static_cast<std::size_t>(match.length()));
      // Splits at every "<": chunks[0] is the text, chunks[1] the tag body, and later chunks are
      // ignored. "a<b<c>" gives "a", "b" and "c>", so only "b" is looked at as a tag.
      std::vector<std::u16string> chunks;
      std::size_t from = 0;
      for (std::size_t cut; (cut = matched.find(u'<', from)) != std::u16string::npos; from = cut + 1) {
        chunks.push_back(matched.substr(from, cut - from));
      }
      chunks.push_back(matched.substr(from));
      const std::u16string text = MarkupParser::escapedString(chunks[0]);
      if (!text.empty()) {
        // The run is stored before this match's tag is applied, so a tag affects only the text
        // after it, and before the text is appended, so the current size is the run's start.
        result.runs.push_back({result.text.size(), text.size(), state.font, MarkupParser::kFontSize, state.color,
                               state.strokeColor, state.strokeWidth});
        result.text += text;
      }
      if (chunks.size() < 2) continue;
      const std::u16string& body = chunks[1];
      // The tag name is compared by case, whatever flag the outer expression has, so <IMG> is
      // dropped as unknown. It is also only a prefix test.
      if (body.starts_with(u"font")) {
        for (const auto& v : values(u"(?<=strokeColor=['\"])\\w+", body)) {
          if (v == u"none") state.strokeWidth = 0;
        }
        // No word boundary is asked for, so xcolor='green' sets the colour too. strokeColor does
        // not, because its C is a capital and these expressions match case.
        for (const auto& v : values(u"(?<=color=['\"])\\w+", body)) MarkupParser::colorNamed(v, state.color);
        // Either quote ends the value: face='a"b' gives the font a.
        for (const auto& v : values(u"(?<=face=['\"])[^['\"]]+", body)) state.font = toUtf8(v);
      } else if (body.starts_with(u"img")) {
        HVAttributedText::Slot slot;
        // Each later value overwrites the one before, so width='1' width='2' ends as 2.
        for (const auto& v : values(u"(?<=width=['\"])[^['\"]]+", body)) slot.width = side(v);
        for (const auto& v : values(u"(?<=height=['\"])[^['\"]]+", body)) slot.height = side(v);
        for (const auto& v : values(u"(?<=src=['\"])[^['\"]]+", body)) slot.fileName = toUtf8(v);
        // Taken before the placeholder is appended, so the location is the index of the "-"
        // itself. The placeholder belongs to no run.
        slot.location = result.text.size();
        images.push_back(slot);
        result.text.push_back(u'-');
      }
    }
    // The closing space is added even to empty markup, and it also lies outside the runs.
    result.text.push_back(u' ');
    result.images = images;
    return result;
  }

 private:
  static std::vector<icu::UnicodeString> all(const char16_t* pattern, const std::u16string& text, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), flags, error, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The matcher refers to this string and to the compiled pattern without copying them, so both
    // must be named locals that outlive it; a temporary would dangle.
    const icu::UnicodeString input(text.data(), static_cast<int32_t>(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    std::vector<icu::UnicodeString> found;
    while (matcher->find(status)) found.push_back(matcher->group(status));
    return found;
  }
  static std::vector<std::u16string> values(const char16_t* pattern, const std::u16string& body) {
    std::vector<std::u16string> out;
    for (const auto& v : all(pattern, body, 0)) {
      out.emplace_back(reinterpret_cast<const char16_t*>(v.getBuffer()), static_cast<std::size_t>(v.length()));
    }
    return out;
  }
  // Leading digits, as a whole number of points within 0 to 1,024.
  static int side(const std::u16string& v) {
    const std::string text = toUtf8(v);
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at the first non-digit and saturates on overflow, and the clamp does the rest:
    // "17.9" gives 17, " 12" gives 12, "-3" gives 0, "1e9" gives 1 and 99999999999999 gives the
    // maximum.
    return static_cast<int>(std::clamp<long long>(n, 0, MarkupParser::kMaxSlotSide));
  }
};

TEST(MarkupParserTest, TheOnePassAgreesWithTheRegularExpressions) {
  const std::vector<std::string> fixed = {
      "",
      "纯文本",
      "a<b>c",
      "a<b",
      "a<b<c>d",
      "<<<<>>>>",
      "x>y",
      "&lt;b&gt; &amp; &lt",
      "<font color='red'>红</font>黑",
      "前<font color=\"blue\" strokeColor='none' face='Heiti'>后",
      "<font color='nosuch'>keeps",
      "<img src='/a/b.png' width='17.9' height='17.9'>",
      "<img src=\"http://x/y.gif\" width='-3' height='99999999999999'>",
      "<img>",
      "<IMG src='x'>",
      "<font color='red'",
      "行一\n行二\n",
      "尾\r\n",
      "a<b>\n",
      "a\n\n",
      "<font face='a\"b'>x",
      "<img src='q' width=' 12' height='+7'>",
      "<img width='1' width='2' src='a' src='b'>",
      "<b>粗</b><i>斜</i>",
      "<font xcolor='green'>x",
      "tail\x0b",
      "\r\n",
      "a<b\r\n",
      "x\r",
  };
  RegexReference reference;
  // Both sides start from fresh state for every row, so no font or colour leaks from one row into
  // the next.
  for (const std::string& markup : fixed) {
    const std::u16string text = toUtf16(markup);
    EXPECT_EQ(describe(MarkupParser().attrStringFromMarkup(text)), describe(reference.convert(text))) << markup;
  }

  // Random markup built from the grammar's own chunks.
  const std::vector<std::string> parts = {"<",           ">",
                                          "a",           "中",
                                          "&lt;",        "&gt",
                                          "\n",          "\r",
                                          "'",           "\"",
                                          "=",           " ",
                                          "font",        "img",
                                          "color='red'", "src='s'",
                                          "width='5'",   "height=\"7.5\"",
                                          "face='F'",    "strokeColor='none'",
                                          "<font ",      "<img ",
                                          "\u2028",      "&"};
  // A fixed seed and plain remainders repeat the same 3000 strings on every run and platform; the
  // standard distributions may differ between libraries.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string markup;
    // 0 to 13 pieces, so empty markup turns up as well.
    const int length = static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i) markup += parts[random() % parts.size()];
    const std::u16string text = toUtf16(markup);
    // Stops at the first mismatch and prints its markup, where the fixed rows above report every
    // failure.
    ASSERT_EQ(describe(MarkupParser().attrStringFromMarkup(text)), describe(reference.convert(text))) << markup;
  }
}

TEST(MarkupParserTest, TagsChangeWhatFollowsAndSlotsSitAtTheirLocation) {
  MarkupParser parser;
  const HVAttributedText t =
      parser.attrStringFromMarkup("黑<font color='red'>红<img src='a.png' width='17.9' height='17.9'>尾");
  EXPECT_EQ(t.utf8(), "黑红-尾 ");
  // Three runs, at 0, 1 and 3: the "-" at index 2 splits 红 from 尾 although both are red.
  ASSERT_EQ(t.runs.size(), 3u);
  EXPECT_EQ(t.runs[0].color, (hv::HVColor{0, 0, 0, 1}));
  EXPECT_EQ(t.runs[1].color, (hv::HVColor{1, 0, 0, 1}));
  EXPECT_EQ(t.runs[0].fontName, "ArialMT");
  EXPECT_EQ(t.runs[0].fontSize, 24);
  ASSERT_EQ(t.images.size(), 1u);
  EXPECT_EQ(t.images[0].width, 17);
  EXPECT_EQ(t.images[0].height, 17);
  EXPECT_EQ(t.images[0].fileName, "a.png");
  EXPECT_EQ(t.images[0].location, 2u);
  EXPECT_EQ(t.text[2], u'-');
  EXPECT_EQ(MarkupParser().attrStringFromMarkup("").utf8(), " ");
  // "&amp;lt;" becomes "&lt;" and is not decoded again, and "&lt" without its semicolon stays as
  // typed.
  EXPECT_EQ(MarkupParser().attrStringFromMarkup("&lt;x&gt; &amp;lt; &lt").utf8(), "<x> &lt; &lt ")
      << "whole entities, decoded once";
}

TEST(MarkupParserTest, HostileMarkupIsPlainTextAndNeverCrashes) {
  const std::string nested(100000, '<');
  std::string unknownTags;
  for (int i = 0; i < 20000; ++i) unknownTags += "<x" + std::to_string(i) + ">";
  // The explicit length keeps the NUL and the b; a plain literal would end at the NUL.
  std::string withNul("a\0b", 3);
  const std::string invalidUtf8 = "ok\xff\xfe\xc3";
  const std::string huge = "<img src='x' width='99999999999999999999999' height='1e9'>";
  struct Case {
    std::string markup;
    std::string text;
  };
  // The 100000 "<" hold no ">", so they are one unclosed tag with no text before it. Each of the
  // three bad bytes becomes one U+FFFD, written here as EF BF BD.
  const std::vector<Case> cases = {
      {nested, " "},
      {unknownTags, " "},
      {withNul, std::string("a\0b ", 4)},
      {invalidUtf8, "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "},
      {"a<", "a "},
      {huge, "- "},
  };
  for (const Case& c : cases) {
    const HVAttributedText t = MarkupParser().attrStringFromMarkup(c.markup);
    EXPECT_EQ(t.utf8(), c.text) << c.markup.substr(0, 40);
  }
  const HVAttributedText big = MarkupParser().attrStringFromMarkup(huge);
  // The width overflows even 64 bits and lands on the maximum, while the height stops at the "e"
  // and reads as 1.
  EXPECT_EQ(big.images[0].width, MarkupParser::kMaxSlotSide);
  EXPECT_EQ(big.images[0].height, 1);
}

}  // namespace
