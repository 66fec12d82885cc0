/*
 * Turns a post's text into markup and then into attributed text. Bracketed tokens are found first,
 * then looked up in the local emoticon table, then tried as remote addresses; a token that is
 * neither stays as written. The same token scan tells cutOutsideTokens where a text may be
 * shortened.
 */
#include "richtext/HVEmojiMarkup.h"

#include <cstdio>
#include <memory>

#include "richtext/FRUIs_EmotionDic.h"
#include "richtext/MarkupParser.h"

namespace hv {

namespace {

std::u16string escapeAngles(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'<') {
      out += u"&lt;";
    } else if (c == u'>') {
      out += u"&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// "%f" writes 24 as "24.000000"; the parser reads only the leading digits, so the slot is 24 wide
// and high.
std::u16string imageTag(std::u16string_view source, double side) {
  char size[64];
  std::snprintf(size, sizeof size, "%f", side);
  const std::u16string sizeText = toUtf16(size);
  return u"<img src='" + std::u16string(source) + u"' width='" + sizeText + u"' height='" + sizeText + u"'>";
}

// The address of a remote token "[ferrun_phiz=address]", or nothing.
std::optional<std::u16string> remoteSource(std::u16string_view token) {
  // "[ferrun_phiz=a.png]" is split after "_phiz=" into "a.png]", and dropping the bracket leaves
  // "a.png". An address with a second "_phiz=" gives nothing, so its token stays text.
  if (!token.starts_with(u"[ferrun_phiz=")) return std::nullopt;
  constexpr std::u16string_view kCut = u"_phiz=";
  const std::size_t cut = token.find(kCut);
  const std::u16string_view second = token.substr(cut + kCut.size());
  if (second.find(kCut) != std::u16string_view::npos) return std::nullopt;
  return std::u16string(second.size() > 1 ? second.substr(0, second.size() - 1) : second);
}

}  // namespace

// Each "[", one or more characters that are neither bracket, then "]", leftmost first, in one pass: brackets are
// never halves of a surrogate pair, so code units serve.
std::vector<HVEmojiMarkup::Token> HVEmojiMarkup::componentsMatchedEmojiWithString(std::u16string_view text) {
  std::vector<Token> tokens;
  std::size_t open = text.find(u'[');
  while (open != std::u16string_view::npos) {
    const std::size_t close = text.find_first_of(u"[]", open + 1);
    if (close == std::u16string_view::npos) break;
    if (text[close] == u']' && close > open + 1) {
      tokens.push_back({std::u16string(text.substr(open, close + 1 - open)), open});
      open = text.find(u'[', close + 1);
    } else {
      // A second "[" starts the search afresh from itself, so "[a[b]" yields only "[b]"; an empty
      // "[]" is passed over.
      open = text[close] == u'[' ? close : text.find(u'[', close + 1);
    }
  }
  return tokens;
}

std::size_t HVEmojiMarkup::cutOutsideTokens(std::u16string_view text, std::size_t characters) {
  std::size_t cut = 0;
  for (std::size_t counted = 0; cut < text.size() && counted < characters; ++counted) {
    const bool pair = cut + 1 < text.size() && text[cut] >= 0xD800 && text[cut] <= 0xDBFF && text[cut + 1] >= 0xDC00 &&
                      text[cut + 1] <= 0xDFFF;
    // A surrogate pair moves the cut by two units but counts as one character, so the cut never
    // falls between its halves.
    cut += pair ? 2 : 1;
  }
  if (cut == text.size()) return cut;
  // Only a token that closes at the first bracket from the cut on can hold the cut.
  const std::size_t bracket = text.find_first_of(u"[]", cut);
  if (bracket == std::u16string_view::npos || text[bracket] != u']') return cut;
  // For "hi[smile]" and 5 characters the cut is at 5 and the token spans 2 to 9, so the answer is
  // 2. The scan may also return an earlier token that ends before the cut, hence the range check
  // below.
  const auto tokens = componentsMatchedEmojiWithString(text.substr(0, bracket + 1));
  if (tokens.empty()) return cut;
  const Token& last = tokens.back();
  return last.start < cut && cut < last.start + last.text.size() ? last.start : cut;
}

std::optional<std::string> HVEmojiMarkup::imageResourceNameOfEmoji(std::u16string_view token) {
  return FRUIs_EmotionDic::sharedFRUIs_EmotionDic().imagePathOfToken(toUtf8(token));
}

std::u16string HVEmojiMarkup::help2TransformEmojiToHtmlFormatWithString(std::u16string_view text, double emojiHeight) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t pictures = 0;
  for (const Token& token : componentsMatchedEmojiWithString(text)) {
    // Past the bound the tokens stay text: each picture is a view and a remote one a download.
    if (pictures == kMaxEmoticons) break;
    std::optional<std::u16string> source;
    if (const auto path = imageResourceNameOfEmoji(token.text)) {
      source = toUtf16(*path);
    } else {
      source = remoteSource(token.text);
    }
    // Since copied does not move here, an unknown token goes out unchanged with the next stretch
    // of text or with the tail.
    if (!source) continue;
    out += text.substr(copied, token.start - copied);
    out += imageTag(*source, emojiHeight);
    ++pictures;
    copied = token.start + token.text.size();
  }
  out += text.substr(copied);
  return out;
}

HVAttributedText HVEmojiMarkup::attributedTextWithText(std::string_view text, double emojiHeight) {
  // Escaping has to come before the image tags are put in, or their own angle brackets would be
  // escaped too. The parser decodes the entities again when it appends text.
  const std::u16string markup = help2TransformEmojiToHtmlFormatWithString(escapeAngles(toUtf16(text)), emojiHeight);
  return MarkupParser().attrStringFromMarkup(markup);
}

}  // namespace hv
