#pragma once

namespace hv {

// The album and its preview share one bar geometry, so a page pushed over the other lines up.
inline constexpr double kPhotoTopBar = 64, kPhotoStatusBar = 20, kPhotoBottomBar = 45;

}  // namespace hv
