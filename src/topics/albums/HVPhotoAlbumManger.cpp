/*
 * Fills the selection from the photo library and reports it to the delegate; the selection lasts
 * between picks, so each one adds to those before.
 */
#include "topics/albums/HVPhotoAlbumManger.h"

#include <algorithm>

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/PhotoLibrary.h"
#include "widgets/HVAlertView.h"

namespace hv {

HVPhotoAlbumManger::HVPhotoAlbumManger(ui::ViewController*, HVPhotoAlbumMangerDelegate* delegate)
    : delegate_(delegate) {}

void HVPhotoAlbumManger::startSelector() {
  for (const auto& asset : ui::PhotoLibrary::shared().assets()) {
    // With a limit of 9 and 4 chosen, at most 5 are added. Assets already chosen are skipped and
    // use up no places.
    if (static_cast<int>(selection_.size()) >= limit_) break;
    if (std::find(selection_.begin(), selection_.end(), asset) == selection_.end()) selection_.push_back(asset);
  }
  // Reported even when the pick added nothing.
  if (delegate_) delegate_->selectPhotoComplete(selection_);
}

void HVPhotoAlbumManger::startSelectorWithType(int type) {
  if (type != kCamera) return;
  if (static_cast<int>(selection_.size()) >= limit_) {
    HVAlertViewShowWithTitleAutoDismiss(
        HVFormatText(HVLocalizedString("photo_album_alert_error"), {std::to_string(limit_)}), 2);
  }
  // No camera on this platform: nothing to take.
}

void HVPhotoAlbumManger::startPreview(int index) const {
  std::vector<std::string> urls;
  // Keeps the selection's order, so index means the same picture in both lists.
  for (const auto& asset : selection_) urls.push_back(asset.url());
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(urls, index);
}

}  // namespace hv
