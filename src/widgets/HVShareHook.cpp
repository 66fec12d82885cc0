/*
 * Keeps one process-wide callback: the setter replaces it, and the share call passes its arguments
 * on when one is installed.
 */
#include "widgets/HVShareHook.h"

namespace hv {
namespace {
HVSharePhotoHook& hook() {
  static HVSharePhotoHook installed;
  return installed;
}
}  // namespace

void HVSetSharePhotoHook(HVSharePhotoHook installed) { hook() = std::move(installed); }

void HVSharePhoto(const std::string& photoUrl, std::shared_ptr<ui::ViewController> controller) {
  if (hook()) hook()(photoUrl, std::move(controller));
}

}  // namespace hv
