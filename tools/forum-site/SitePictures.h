#pragma once
// Pictures the site draws itself, so the demo needs no image files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace forumsite {

class SitePictures {
 public:
  // A small PNG of soft colour bands chosen by the seed.
  static std::string drawPng(std::uint32_t seed, int width = 96, int height = 64);
  // A black-on-white QR code of the text, `side` pixels square.
  static std::string drawCodePng(const std::string& text, int side);
  // The site-relative address of the drawn picture of a seed.
  static std::string pathOf(std::uint32_t seed);
  // The site-relative address of a picture served at both preview sizes: "xgsize" stands for the size.
  static std::string previewPathOf(std::uint32_t seed);
  // The previewed picture's shape, width by height, and its height per width as the lists send it ("ratio").
  static std::pair<int, int> previewAspectOf(std::uint32_t seed);
  static std::string previewRatioOf(std::uint32_t seed);
  // The seed of a drawn or previewed picture's address, absolute or not; none for any other address.
  static std::optional<std::uint32_t> seedOf(std::string_view address);
};

}  // namespace forumsite
