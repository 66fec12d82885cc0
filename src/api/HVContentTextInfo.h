#pragma once
#include "api/HVLayoutTypes.h"

#include <string>

namespace hv {

struct HVContentTextInfo {
  std::string infor;
  double textHight = 0;  // cached by the cell
  HVPoint frameOrigin;
  double maxW = 0;
  HVFontStyle font;
  std::string color;
};

}  // namespace hv
