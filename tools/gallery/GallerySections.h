#pragma once
#include <vector>

#include "platform/testing/GalleryPage.h"

namespace gallery {

// One page of the gallery: a phone-wide view showing a family of controls in their states.
using Section = ui::testing::GallerySection;

std::vector<Section> sections();

}  // namespace gallery
