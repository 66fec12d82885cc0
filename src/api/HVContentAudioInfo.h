#pragma once
#include <optional>
#include <string>

#include "api/HVLayoutTypes.h"

namespace hv {

struct HVContentAudioInfo {
  std::optional<std::string> infor;    // the clip's address or local file
  std::optional<std::string> secound;  // the server sends no length; the row finds none
  bool isLocalClip = false;            // a clip just recorded, shown before the site has it
  double maxW = 0;
  HVPoint frameOrigin;
};

}  // namespace hv
