#pragma once

namespace hv {

// Makes the user-settings service the session store's source of server settings; the app
// and the site fixture install it at start.
struct HVUserSettingSource {
  static void install();
};

}  // namespace hv
