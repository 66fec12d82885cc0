#include "richtext/MarkupParser.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace hv {

namespace {

bool isLineTerminator(char16_t c) {
  return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The end of the text as the end-of-input anchor sees it: before one final line terminator.
std::size_t anchoredEnd(std::u16string_view s) {
  const std::size_t n = s.size();
  if (n >= 2 && s[n - 2] == u'\r' && s[n - 1] == u'\n') return n - 2;
  if (n >= 1 && isLineTerminator(s[n - 1])) return n - 1;
  return n;
}

// A character of a word, as the regular-expression class \w reads it.
bool isWordChar(UChar32 c) {
  if (c == 0x200C || c == 0x200D) return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const int32_t mask = U_GET_GC_MASK(c);
  return (mask & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

bool isQuote(char16_t c) { return c == u'\'' || c == u'"'; }

using ValueScanner = std::size_t (*)(std::u16string_view, std::size_t);

// The end of a run of word characters from `from`.
std::size_t wordEnd(std::u16string_view s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size()) {
    std::size_t next = i;
    UChar32 c;
    U16_NEXT(s.data(), next, s.size(), c);
    if (!isWordChar(c)) break;
    i = next;
  }
  return i;
}

// The end of a run of characters other than quotes from `from`.
std::size_t unquotedEnd(std::u16string_view s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && !isQuote(s[i])) ++i;
  return i;
}

// Every value that follows `name='` or `name="`, in order: what a look-behind search for the name and a
// quote, then the value's characters, finds.
template <class Act>
void forEachValue(std::u16string_view body, std::u16string_view name, ValueScanner scan, Act act) {
  std::size_t from = 0;
  while (true) {
    const std::size_t at = body.find(name, from);
    if (at == std::u16string_view::npos) return;
    const std::size_t start = at + name.size() + 1;
    if (start > body.size() || !isQuote(body[start - 1])) {
      from = at + 1;
      continue;
    }
    const std::size_t end = scan(body, start);
    if (end == start) {
      from = at + 1;
      continue;
    }
    act(body.substr(start, end - start));
    from = end;
  }
}

// Leading digits as a whole number of points, saturated and kept within 0 to the largest side.
int slotSide(std::u16string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == u' ' || value[i] == u'\t' || isLineTerminator(value[i]))) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
  long long number = 0;
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    number = std::min<long long>(number * 10 + (value[i] - u'0'), INT_MAX);
  }
  if (negative) return 0;
  return static_cast<int>(std::min<long long>(number, MarkupParser::kMaxSlotSide));
}

}  // namespace

bool MarkupParser::colorNamed(std::u16string_view name, HVColor& color) {
  static const std::array<std::pair<std::u16string_view, HVColor>, 15> kNamed{{
      {u"black", {0, 0, 0, 1}},
      {u"darkGray", {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}},
      {u"lightGray", {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}},
      {u"white", {1, 1, 1, 1}},
      {u"gray", {0.5, 0.5, 0.5, 1}},
      {u"red", {1, 0, 0, 1}},
      {u"green", {0, 1, 0, 1}},
      {u"blue", {0, 0, 1, 1}},
      {u"cyan", {0, 1, 1, 1}},
      {u"yellow", {1, 1, 0, 1}},
      {u"magenta", {1, 0, 1, 1}},
      {u"orange", {1, 0.5, 0, 1}},
      {u"purple", {0.5, 0, 0.5, 1}},
      {u"brown", {0.6, 0.4, 0.2, 1}},
      {u"clear", {0, 0, 0, 0}},
  }};
  for (const auto& [known, value] : kNamed) {
    if (known == name) {
      color = value;
      return true;
    }
  }
  return false;
}

std::u16string MarkupParser::escapedString(std::u16string_view text) {
  // Whole entities only, in one pass: "&amp;lt;" stays "&lt;", and a "&lt" without its ";" is plain text.
  static constexpr std::array<std::pair<std::u16string_view, char16_t>, 6> kEntities = {{
      {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&amp;", u'&'}, {u"&quot;", u'"'}, {u"&#39;", u'\''}, {u"&apos;", u'\''}}};
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto rest = text.substr(i);
    const auto entity = std::find_if(kEntities.begin(), kEntities.end(),
                                     [&](const auto& e) { return rest.starts_with(e.first); });
    if (entity != kEntities.end()) {
      out.push_back(entity->second);
      i += entity->first.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

HVAttributedText MarkupParser::attrStringFromMarkup(std::string_view markup) {
  return attrStringFromMarkup(toUtf16(markup));
}

// Each step takes the text up to the next complete tag (or to the end) and that tag, as the pattern
// (.*?)(<[^>]*+>|\Z) does: a "<" with no ">" after it never starts a tag. The end anchor stops before a final
// line terminator, and the search then steps one unit on: a final line break is lost, of a final CR LF only
// the LF is kept.
HVAttributedText MarkupParser::attrStringFromMarkup(std::u16string_view markup) {
  HVAttributedText result;
  const std::size_t end = anchoredEnd(markup);
  const std::u16string_view s = markup.substr(0, end);
  std::size_t p = 0;
  while (true) {
    const std::size_t open = s.find(u'<', p);
    const std::size_t close = open == std::u16string_view::npos ? open : s.find(u'>', open + 1);
    const bool tag = close != std::u16string_view::npos;
    const std::u16string_view matched = s.substr(p, tag ? close + 1 - p : s.size() - p);
    const std::size_t firstCut = matched.find(u'<');
    appendText(result, matched.substr(0, firstCut));
    if (firstCut != std::u16string_view::npos) {
      const std::u16string_view rest = matched.substr(firstCut + 1);
      const std::u16string_view body = rest.substr(0, rest.find(u'<'));
      if (body.starts_with(u"font")) {
        applyFontTag(body);
      } else if (body.starts_with(u"img")) {
        appendSlot(result, body);
      }
    }
    if (!tag) break;
    p = close + 1;
  }
  if (markup.size() - end == 2) appendText(result, markup.substr(end + 1));
  result.text.push_back(u' ');
  result.images = images_;
  return result;
}

void MarkupParser::appendText(HVAttributedText& result, std::u16string_view chunk) const {
  if (chunk.empty()) return;
  const std::u16string text = escapedString(chunk);
  result.runs.push_back({result.text.size(), text.size(), font, kFontSize, color, strokeColor, strokeWidth});
  result.text += text;
}

void MarkupParser::applyFontTag(std::u16string_view body) {
  forEachValue(body, u"strokeColor=", wordEnd, [this](std::u16string_view value) {
    if (value == u"none") strokeWidth = 0;
  });
  forEachValue(body, u"color=", wordEnd, [this](std::u16string_view value) { colorNamed(value, color); });
  forEachValue(body, u"face=", unquotedEnd, [this](std::u16string_view value) { font = toUtf8(value); });
}

void MarkupParser::appendSlot(HVAttributedText& result, std::u16string_view body) {
  HVAttributedText::Slot slot;
  forEachValue(body, u"width=", unquotedEnd, [&](std::u16string_view value) { slot.width = slotSide(value); });
  forEachValue(body, u"height=", unquotedEnd, [&](std::u16string_view value) { slot.height = slotSide(value); });
  forEachValue(body, u"src=", unquotedEnd, [&](std::u16string_view value) { slot.fileName = toUtf8(value); });
  slot.location = result.text.size();
  images_.push_back(slot);
  result.text.push_back(u'-');
}

}  // namespace hv
