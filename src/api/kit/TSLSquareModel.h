#pragma once
// One module the site's operator set up for the square page.
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

struct TSLSquareModel {
  std::string mn;    // row title
  std::string mpic;  // an http address or a package picture name
  std::int64_t mid = 0;
  int act = 0;  // 1 to 4 open the module's page, 5 a native category
  int nativeCat = 0;
};

using TSLSquareList = std::vector<TSLSquareModel>;

}  // namespace hv
