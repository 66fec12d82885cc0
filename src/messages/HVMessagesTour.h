#pragma once

namespace hv {

// The demo tour's stops for the conversation list, the notice lists, the announcements and the banner.
void addMessagesTourStops();

}  // namespace hv
