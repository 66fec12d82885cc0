#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/HVColor.h"

namespace hv {

// Text with attributed runs and inline image slots; every index counts UTF-16 units.
struct HVAttributedText {
  struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string fontName;
    double fontSize = 0;
    HVColor color;
    HVColor strokeColor;
    double strokeWidth = 0;
  };
  // A placeholder character at `location` standing on the baseline, `width` wide and `height` above it.
  struct Slot {
    int width = 0;
    int height = 0;
    std::string fileName;
    std::size_t location = 0;
  };

  std::u16string text;
  std::vector<Run> runs;
  std::vector<Slot> images;

  std::string utf8() const;
};

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

}  // namespace hv
