#pragma once
// The page an ad opens in the app: the ad link, which counts the click on the ad server and forwards to the
// ad's destination, with a back button that walks the page history, a close button and a progress bar.
#include <string>

#include "platform/ViewController.h"

namespace hv {

class TSLADWebViewController : public ui::ViewController {
 public:
  explicit TSLADWebViewController(const std::string& url);

  // Presents a landing page for the address from the controller (the window's root one when null).
  static void present(ui::ViewController* parent, const std::string& url);
  static void presentFromRoot(const std::string& url) { present(nullptr, url); }

  const std::string& url() const { return url_; }
  void viewDidLoad() override;

 private:
  std::string url_;
};

}  // namespace hv
