#pragma once
// The app-wide helpers that need the running app's screens.
#include <optional>
#include <string>

namespace hv {

// Opens the address (given "http://" when it has no scheme) in the in-app browser, pushed on the app's stack.
// siteOwned marks the site's own pages for the browser. Main thread only.
void openUrlWithUrl(const std::optional<std::string>& url, bool siteOwned = false);

}  // namespace hv
