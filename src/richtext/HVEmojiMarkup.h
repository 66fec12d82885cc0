#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/HVAttributedText.h"

namespace hv {

// The part of the emoticon label that needs no screen: a post text into markup whose emoticon tokens are
// image tags (local pictures from the emoticon table, remote ones "[ferrun_phiz=address]"), then into
// attributed text. Angle brackets of the text are escaped first, so no text of a post can form a tag.
class HVEmojiMarkup {
 public:
  // Emoticons drawn as pictures in one text, far above what a member writes; later tokens show as text.
  static constexpr std::size_t kMaxEmoticons = 100;

  struct Token {
    std::u16string text;
    std::size_t start = 0;  // UTF-16 units
  };

  // Every "[" name "]" with no bracket inside, in text order.
  static std::vector<Token> componentsMatchedEmojiWithString(std::u16string_view text);
  // The UTF-16 units of the longest start of `text` that holds at most `characters` characters (a surrogate pair
  // is one) and does not end inside a token: where a text is cut so that no emoticon becomes half of itself.
  static std::size_t cutOutsideTokens(std::u16string_view text, std::size_t characters);
  static std::u16string help2TransformEmojiToHtmlFormatWithString(std::u16string_view text, double emojiHeight);
  static std::optional<std::string> imageResourceNameOfEmoji(std::u16string_view token);
  // The whole conversion: escape, tokens to image tags, markup to attributed text.
  static HVAttributedText attributedTextWithText(std::string_view text, double emojiHeight);
};

}  // namespace hv
