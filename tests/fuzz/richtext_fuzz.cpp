// Feeds arbitrary bytes to the rich-text conversion: the first byte picks a post text through the whole emoticon
// conversion or raw markup straight to the parser. Whatever a post holds, the result is text, never a crash, and
// every slot lies inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "richtext/HVEmojiMarkup.h"
#include "richtext/MarkupParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const hv::HVAttributedText result = data[0] % 2 == 0 ? hv::HVEmojiMarkup::attributedTextWithText(input, 17)
                                                       : hv::MarkupParser().attrStringFromMarkup(input);
  for (const auto& slot : result.images) {
    if (slot.location >= result.text.size() || result.text[slot.location] != u'-') std::abort();
    if (slot.width < 0 || slot.width > hv::MarkupParser::kMaxSlotSide) std::abort();
  }
  for (const auto& run : result.runs) {
    if (run.start + run.length > result.text.size()) std::abort();
  }
  return 0;
}
