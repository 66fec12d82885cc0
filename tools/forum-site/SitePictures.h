#pragma once
// Pictures the site draws itself, so the demo needs no image files.
#include <cstdint>
#include <string>

namespace forumsite {

class SitePictures {
 public:
  // A small PNG of soft colour bands chosen by the seed.
  static std::string drawPng(std::uint32_t seed, int width = 96, int height = 64);
  // The site-relative address of the drawn picture of a seed.
  static std::string pathOf(std::uint32_t seed);
  // The site-relative address of a picture served at both preview sizes: "xgsize" stands for the size.
  static std::string previewPathOf(std::uint32_t seed);
};

}  // namespace forumsite
