#pragma once
#include <string>

namespace hv {

// One row of the about page.
struct HVAboutModel {
  std::string name;
  std::string desc;
};

}  // namespace hv
