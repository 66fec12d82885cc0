/*
 * Turns a share request into an HVShareItem and delivers it either through a menu of targets or
 * straight to one target. Both ways end in send, which records the item and reports success to the
 * pending block. There is one pending block for the whole shared instance, so a new share replaces
 * the block of the one before.
 */
#include "widgets/HVShareFerrunHelp.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"
#include "platform/ActionSheet.h"
#include "platform/Image.h"
#include "platform/Window.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {
// The order must match ShareType, because the index picked in the sheet is used as the platform
// number: index 2 shows "share_target_weibo" and is sent as Weibo.
const char* const kTargetKeys[] = {"share_target_wechat", "share_target_moments", "share_target_weibo",
                                   "share_target_qq", "share_target_qzone"};

// Gives an empty string when the settings can't be read, or "ForumKey" is absent or not a string.
std::string siteKey() {
  const auto settings = HVResources::readJson("Station-Setting.json");
  const auto* key = settings ? hv_getObjectForKey(*settings, "ForumKey") : nullptr;
  return key && key->is_string() ? std::string(key->get_string()) : std::string();
}

// The site's download page: the base address followed by its path (a whole address stands as it is).
std::string downloadLink() {
  const boost::json::object info = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const std::string path = textOf(hv_getObjectForKey(info, "shareDownload_URL"));
  if (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0) return path;
  return textOf(hv_getObjectForKey(info, "holvanRequestDominUrl")) + path;
}
}  // namespace

HVShareFerrunHelp& HVShareFerrunHelp::sharedInstance() {
  static HVShareFerrunHelp instance;
  return instance;
}

void HVShareFerrunHelp::sharePhotoWithPhotoUrl(const std::string& photoUrl, ui::View* host, Block block) {
  // Returns before openMenu, so the block isn't called and an earlier pending block stays in
  // place.
  if (photoUrl.empty()) return;
  HVShareItem item;
  item.messageType = HVShareItem::Photo;
  item.imageUrl = HVxgsizeReplacingByBig(photoUrl);
  item.previewPng = ui::Image::named("Icon").pngData();
  item.link = downloadLink();
  item.siteKey = siteKey();
  openMenu(std::move(item), host, std::move(block));
}

HVShareItem HVShareFerrunHelp::webItem(const HVShareMode& mode) {
  HVShareItem item;
  item.messageType = HVShareItem::WebPage;
  item.title = mode.shareTitle;
  item.text = mode.shareContent;
  item.imageUrl = mode.shareIcon;
  item.link = mode.shareUrl;
  item.siteKey = siteKey();
  return item;
}

void HVShareFerrunHelp::shareWebWithHVShareMode(const HVShareMode& mode, Block block) {
  if (mode.shareUrl.empty()) {
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("share_ferrun_error"), kErrorToastSeconds);
    return;
  }
  openMenu(webItem(mode), nullptr, std::move(block));
}

void HVShareFerrunHelp::shareWebWithHVShareMode(const HVShareMode& mode, int shareType, Block block) {
  // Unlike the menu variant, this one shows no toast for an empty address.
  if (mode.shareUrl.empty()) return;
  pending_ = std::move(block);
  send(shareType, webItem(mode));
}

void HVShareFerrunHelp::openMenu(HVShareItem item, ui::View* host, Block block) {
  pending_ = std::move(block);
  std::vector<std::string> targets;
  for (const char* key : kTargetKeys) targets.push_back(HVLocalizedString(key));
  auto* sheet = new ui::ActionSheet(HVLocalizedString("share_menu_title"), nullptr,
                                    HVLocalizedString("HV_AlertCancelButtonTitle"), {}, std::move(targets));
  // The handler holds its own copy of the item, since the local one ends with this function.
  sheet->showWithCompletion(
      [this, item](ui::AlertPanel& panel, int index) {
        // A cancel records nothing and calls no block.
        if (index == panel.cancelButtonIndex()) return;
        send(index, item);
      },
      host);
}

void HVShareFerrunHelp::send(int platform, const HVShareItem& item) {
  // Recorded before reporting, so a block that reads sentItems() finds its own item last.
  sent_.push_back({platform, item});
  setShareReturnBlockWithPlatform(platform, true);
}

void HVShareFerrunHelp::setShareReturnBlockWithPlatform(int platform, bool succeed) {
  // The block stays set after the call, so a further answer reaches it again until another share
  // or a reset replaces it.
  if (pending_) pending_(platform, succeed);
}

void HVShareFerrunHelp::resetForTesting() {
  pending_ = nullptr;
  sent_.clear();
  chatAppInstalled_ = false;
}

}  // namespace hv
