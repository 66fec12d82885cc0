#pragma once
#include "api/HVLayoutTypes.h"

#include <string>

namespace hv {

// The quoted text inside a reply.
struct HVQuoteModel {
  std::string quoteContent;
  HVFontStyle font;
  double maxW = 0;
  HVPoint frameOrigin;
  double textHight = 0;  // cached by the cell
};

}  // namespace hv
