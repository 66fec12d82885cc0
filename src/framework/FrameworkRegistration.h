#pragma once

namespace hv {

// Registers the framework's own screens (module containers, square page) and its tour stops. Called once by the
// app at start; every screen layer has one such function.
void registerFrameworkScreens();

}  // namespace hv
