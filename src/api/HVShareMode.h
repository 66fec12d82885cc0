#pragma once
#include <string>

namespace hv {

// What a screen shares: title, text, image address and page address. An item whose
// shareUrl is empty is not shared.
struct HVShareMode {
  std::string shareTitle;
  std::string shareContent;
  std::string shareUrl;
  std::string shareIcon;

  void clear();
};

}  // namespace hv
