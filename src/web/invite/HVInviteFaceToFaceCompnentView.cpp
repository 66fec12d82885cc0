/*
 * Shows a caption with the app's display name, a thin line, and below it a centred 200-point
 * picture loaded from an address in the bundled settings. The constructor builds everything once,
 * top to bottom, each part placed from the bottom edge of the one above it.
 */
#include "web/invite/HVInviteFaceToFaceCompnentView.h"

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"
#include "platform/Screen.h"
#include "web/invite/HVInviteViews.h"

namespace hv {
namespace {

constexpr double kFaceToFaceCodeSide = 200;

// The build's download code: a path is the site's own, a whole address stands as it is.
std::string faceToFaceCodeAddress() {
  // Without settings the lookup gets a null pointer. An empty code is returned as it is, before
  // the site base could be put in front of it; a path is joined to the base with no slash added.
  const auto settings = HVResources::readJson("holvan-setting.json");
  const std::string code = textOf(hv_getObjectForKey(settings ? &*settings : nullptr, "DownloadQR"));
  if (code.empty() || code.starts_with("http://") || code.starts_with("https://")) return code;
  return VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("") + code;
}

}  // namespace

HVInviteFaceToFaceCompnentView::HVInviteFaceToFaceCompnentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  const double width = ui::Screen::main().bounds().width();
  caption_ = invite::label(
      {15, 10, width - 30, 50},
      HVFormatText(HVLocalizedString("invite_activity_saomiao"), {HVPackageInfo::displayName().value_or("")}), 16,
      "fr_forum_text4_normal_color");
  caption_->setNumberOfLines(0);
  addSubview(caption_);
  auto* line = invite::separator(caption_->frame().maxY() + 10, width);
  addSubview(line);
  // Centred by the screen's width, not the frame's: on a 320-point screen the left edge is (320 -
  // 200) / 2 = 60.
  codeView_ = new ui::ImageView(
      {(width - kFaceToFaceCodeSide) / 2, line->frame().maxY() + 10, kFaceToFaceCodeSide, kFaceToFaceCodeSide});
  codeView_->setImageWithURL(faceToFaceCodeAddress());
  addSubview(codeView_);
}

}  // namespace hv
