#pragma once
// What TextLayout::sizeOfLine remembers: short texts only, a bounded number of them, per thread.
#include <cstddef>

namespace ui {

inline constexpr std::size_t kRememberedLines = 4096;
inline constexpr std::size_t kRememberedLineBytes = 256;

// The bytes of text this thread remembers line sizes for.
std::size_t rememberedLineBytes();

}  // namespace ui
