#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/View.h"

namespace gallery {

// One page of the gallery: a phone-wide view showing a family of controls in their states.
struct Section {
  std::string name;
  std::function<ui::View*()> build;
};

std::vector<Section> sections();

}  // namespace gallery
