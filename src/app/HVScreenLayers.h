#pragma once

namespace hv {

// Every screen layer's registration, lowest layer first; each layer adds its own call here.
void registerAllScreens();

}  // namespace hv
