#pragma once
// Whether an uploaded picture part decodes whole, as the real site's image library would check it.
#include <string_view>

namespace forumsite {

class SitePictureCheck {
 public:
  // Pictures wider or taller than this are refused before their pixels are read.
  static constexpr unsigned kMaxSide = 20000;

  // A JPEG or PNG that decodes to its last row; anything else, or a truncated or oversized one, is not.
  static bool decodes(std::string_view bytes);
};

}  // namespace forumsite
