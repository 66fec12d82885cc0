/*
 * Holds one link as plain data: its text and target, font, colour and placement.
 */
#pragma once
#include "api/HVLayoutTypes.h"

#include <optional>
#include <string>

namespace hv {

struct HVContentUrlInfo {
  std::optional<std::string> infor;  // the link text
  std::optional<std::string> url;
  double maxW = 0;
  HVPoint frameOrigin;
  HVFontStyle font;
  std::string color;
};

}  // namespace hv
