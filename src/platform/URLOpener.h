#pragma once
#include <functional>
#include <string>

namespace ui {

// Hands an address to the desktop: http and https to the browser, tel: to whatever dials. Never through a
// shell; any other scheme is refused. Tests and the tour install a recorder instead.
class URLOpener {
 public:
  using Handler = std::function<void(const std::string& url)>;

  static bool canOpenURL(const std::string& url);
  // Answers whether the address was handed on.
  static bool openURL(const std::string& url);
  // nullptr restores the desktop.
  static void setHandlerForTesting(Handler handler);
};

}  // namespace ui
