#pragma once
#include "api/HVLayoutTypes.h"

#include <optional>
#include <string>

namespace hv {

struct HVContentAudioInfo {
  std::optional<std::string> infor;    // the clip's address or local file
  std::optional<std::string> secound;  // the server sends no length; the row finds none
  double maxW = 0;
  HVPoint frameOrigin;
};

}  // namespace hv
