#pragma once
// The shared views in the states their screens put them in, as gallery pages.
#include <string>
#include <vector>

#include "platform/testing/GalleryPage.h"

namespace hv {

// siteBase is the running site's address for remote emoticons; empty leaves their slots empty.
std::vector<ui::testing::GallerySection> widgetsGallerySections(const std::string& siteBase);

}  // namespace hv
