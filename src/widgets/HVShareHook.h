#pragma once
// Sharing lives in a layer above the widgets; it installs its photo share here at start. Until then (or in
// tests that install nothing) a photo share does nothing.
#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace hv {

using HVSharePhotoHook = std::function<void(const std::string& photoUrl, std::shared_ptr<ui::ViewController>)>;
void HVSetSharePhotoHook(HVSharePhotoHook hook);
void HVSharePhoto(const std::string& photoUrl, std::shared_ptr<ui::ViewController> controller);

}  // namespace hv
