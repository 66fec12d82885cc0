#pragma once
#include "api/HVLayoutTypes.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVContentImageInfo {
  std::optional<std::string> infor;         // the address shown in the row
  std::optional<std::string> originalInfo;  // the full-size address
  // The full-size addresses of every picture of the same post; one list shared by them all.
  std::shared_ptr<std::vector<std::string>> Images;
  std::any contentImage;  // a local thumbnail, only on the rows of a reply just sent
  double maxW = 0;
  HVPoint frameOrigin;
  double sizeHight = 0;  // cached by the cell
};

}  // namespace hv
