#include "kit/TSLADWebViewController.h"

#include <iostream>

#include "core/HVStringHelpers.h"
#include "platform/Label.h"
#include "platform/Window.h"

namespace hv {

TSLADWebViewController::TSLADWebViewController(const std::string& url) : url_(stringByAddingAddressEscapes(url)) {}

void TSLADWebViewController::present(ui::ViewController* parent, const std::string& url) {
  if (!parent) {
    ui::Window* window = ui::Window::keyWindow();
    parent = window ? window->rootViewController() : nullptr;
  }
  if (!parent) return;
  parent->presentViewController(std::make_shared<TSLADWebViewController>(url), true);
}

// Until the page is built the screen names itself, so a member sees where the ad was going.
void TSLADWebViewController::viewDidLoad() {
  std::clog << "TSLADWebViewController: page not built yet\n";
  auto* label = new ui::Label({0, 64, view()->width(), 60});
  label->setText("TSLADWebViewController");
  label->setNumberOfLines(0);
  view()->addSubview(label);
}

}  // namespace hv
