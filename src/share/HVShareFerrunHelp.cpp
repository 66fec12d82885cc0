/*
 * Turns what a screen shares into a share item and passes it to the grid menu, or straight to one
 * platform when a share type is given. The public calls refuse empty input first, then store the
 * result block, then open or send. The grid's dispatch notes which social app is to answer, and
 * the answer runs the stored block only if it comes from that app. Both the block and the awaited
 * app belong to the single shared instance, so a new share replaces the block of the one before.
 */
#include "share/HVShareFerrunHelp.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/ImageCache.h"
#include "platform/Window.h"
#include "share/FRSGlobals.h"
#include "share/QWActionView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVShareHook.h"

namespace hv {
namespace {

using App = HVSocialLibraries::App;
constexpr double kThumbnailWidth = 100;
constexpr double kThumbnailQuality = 0.1;

// A missing file or key gives an empty string, so callers need no check of their own.
std::string stationSetting(std::string_view key) {
  const auto settings = HVResources::readJson("Station-Setting.json");
  return textIfPresent(hv_getObjectForKey(settings ? &*settings : nullptr, key)).value_or("");
}

// The display name from the share info comes first and the localized app name stands in when it is
// empty; the station's default words follow directly, with no separator.
std::string appNameAndWords() {
  const auto info = HVResources::readJson(kShareAppInfo);
  std::string name = textIfPresent(hv_getObjectForKey(info ? &*info : nullptr, "CFBuddleDisplayName")).value_or("");
  if (name.empty()) name = HVLocalizedString("system_set_appName");
  return name + stationSetting("StationShareDefaultWords");
}

// The icon's small picture as the cache holds it now, never downloaded.
FRSPicture thumbnail(const std::string& icon) {
  // No icon address means the app's own icon. An address whose small picture is not in memory
  // gives an empty picture instead, so building an item never waits for the network.
  if (icon.empty()) return {{}, ui::Image::named("Icon").pngData()};
  const auto cached = ui::ImageCache::shared().imageFromMemoryCache(HVxgsizeReplacingBySmall(icon));
  if (!cached || cached->isNull()) return {};
  // A cached picture 400 wide is redrawn to 100 and then strongly compressed, which keeps the
  // thumbnail's bytes few.
  return {{}, cached->redrawnToMaxWidth(kThumbnailWidth).jpegData(kThumbnailQuality)};
}

// Follows the presented controllers to the topmost one; null when there is no key window or it has
// no root.
std::shared_ptr<ui::ViewController> keyController() {
  auto* window = ui::Window::keyWindow();
  auto* root = window ? window->rootViewController() : nullptr;
  while (root && root->presentedViewController()) root = root->presentedViewController();
  return root ? root->shared_from_this() : nullptr;
}

// Chat and moments are answered by the same app, as are QQ and Qzone, so an answer identifies the
// app but not which of its two targets was used.
std::optional<App> appOfPlatform(int platform) {
  switch (platform) {
    case kShareWeChat:
    case kShareMoments:
      return App::WeChat;
    case kShareQzone:
    case kShareQQ:
      return App::QQ;
    case kShareWeibo:
      return App::Weibo;
    default:
      return std::nullopt;
  }
}

// Wraps the text as a JSON value so that the shared emptiness test applies to it.
bool textIsEmpty(const std::string& text) {
  const boost::json::value value(text);
  return isShareEmpty(&value);
}

}  // namespace

HVShareFerrunHelp& HVShareFerrunHelp::sharedInstance() {
  static HVShareFerrunHelp instance;
  return instance;
}

std::string HVShareFerrunHelp::downloadLink() {
  const boost::json::object info = VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic();
  const std::string path = textOf(hv_getObjectForKey(info, "shareDownload_URL"));
  // Matches only at position 0: a path such as "/app" is appended to the base address, while a
  // whole address is returned alone.
  if (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0) return path;
  return textOf(hv_getObjectForKey(info, "holvanRequestDominUrl")) + path;
}

FRShareItem HVShareFerrunHelp::appItem() {
  FRShareItem item;
  item.msgType = FRShareItem::App;
  item.sdkTitle = HVLocalizedString("share_ferrun_sdkTitle");
  item.title = item.defaultText = appNameAndWords();
  item.previewData.bytes = ui::Image::named("Icon").pngData();
  item.url = item.appUrl = item.shareUrl = downloadLink();
  return item;
}

FRShareItem HVShareFerrunHelp::webItem(const HVShareMode& mode) {
  FRShareItem item;
  item.msgType = FRShareItem::WebPage;
  item.sdkTitle = HVLocalizedString("share_ferrun_sdkContent");
  item.text = item.title = item.defaultText = mode.shareTitle;
  item.decripContent = FRSPrefix(mode.shareContent, 140);
  // The thumbnail carries bytes from the cache, whereas the composer's picture below is given as
  // an address.
  item.previewData = thumbnail(mode.shareIcon);
  item.url = item.contentUrl = mode.shareUrl;
  item.photoData = mode.shareIcon.empty() ? std::string() : HVxgsizeReplacingBySmall(mode.shareIcon);
  item.shareUrl = downloadLink();
  return item;
}

FRShareItem HVShareFerrunHelp::photoItem(const std::string& photoUrl) {
  FRShareItem item;
  item.msgType = FRShareItem::Image;
  item.sdkTitle = HVLocalizedString("share_ferrun_sdkImage");
  item.isFreeShare = true;
  item.previewData.bytes = ui::Image::named("Icon").pngData();
  // The sender and the composer get the same large picture, by address.
  item.imageData.address = item.photoData = HVxgsizeReplacingByBig(photoUrl);
  item.url = item.shareUrl = downloadLink();
  return item;
}

FRShareItem HVShareFerrunHelp::textItem(const std::string& text) {
  FRShareItem item;
  item.msgType = FRShareItem::Text;
  item.sdkTitle = HVLocalizedString("share_ferrun_share");
  item.isFreeShare = true;
  item.text = item.defaultText = text;
  return item;
}

std::optional<int> HVShareFerrunHelp::platformOfShareType(int shareType) {
  switch (shareType) {
    case WeChatSession:
      return kShareWeChat;
    case WeChatTimeline:
      return kShareMoments;
    case Weibo:
      return kShareWeibo;
    case QQ:
      return kShareQQ;
    case Qzone:
      return kShareQzone;
    default:
      return std::nullopt;
  }
}

void HVShareFerrunHelp::shareAppBlock(Block block) {
  // The block is stored before the sheet opens, so it is in place whenever a platform is chosen.
  block_ = std::move(block);
  shareWithFRShareItem(appItem());
}

void HVShareFerrunHelp::shareWebWithHVShareMode(const HVShareMode& mode, Block block) {
  // Checked before the block is stored, so a refused share leaves an earlier pending one intact.
  if (textIsEmpty(mode.shareUrl)) {
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("share_ferrun_error"), kErrorToastSeconds);
    return;
  }
  block_ = std::move(block);
  shareWithFRShareItem(webItem(mode));
}

void HVShareFerrunHelp::shareWebWithHVShareMode(const HVShareMode& mode, int shareType, Block block) {
  if (textIsEmpty(mode.shareUrl)) return;
  block_ = std::move(block);
  shareWithFRShareItem(webItem(mode), shareType);
}

void HVShareFerrunHelp::sharePhotoWithPhotoUrl(const std::string& photoUrl,
                                               std::shared_ptr<ui::ViewController> controller, Block block) {
  if (textIsEmpty(photoUrl)) return;
  block_ = std::move(block);
  // The given controller wins; the topmost one of the key window is looked up only without it.
  QWActionView::showGridMenuWithTitle(kShareAppInfo, controller ? std::move(controller) : keyController(),
                                      photoItem(photoUrl), stationSetting("ForumKey"));
}

void HVShareFerrunHelp::shareWithText(const std::string& text, Block block) {
  if (textIsEmpty(text)) return;
  block_ = std::move(block);
  shareWithFRShareItem(textItem(text));
}

void HVShareFerrunHelp::shareWithFRShareItem(FRShareItem item) {
  QWActionView::showGridMenuWithTitle(kShareAppInfo, keyController(), std::move(item), stationSetting("ForumKey"));
}

void HVShareFerrunHelp::shareWithFRShareItem(FRShareItem item, int shareType) {
  const auto platform = platformOfShareType(shareType);
  // An unknown share type sends nothing.
  if (!platform) return;
  QWActionView::shareWithFilePath(kShareAppInfo, keyController(), std::move(item), stationSetting("ForumKey"),
                                  *platform);
}

// Each dispatch overwrites the awaited app. After WeChat and then QQ, only QQ's answer counts; a
// platform belonging to none of the three apps clears the wait.
void HVShareFerrunHelp::dispatchedTo(int platform) { awaiting_ = appOfPlatform(platform); }

void HVShareFerrunHelp::setShareReturnBlockWithPlatform(int platform, bool succeed, HVSocialLibraries::App from) {
  // Also true when nothing is awaited, so a second or unasked answer ends here. An answer from the
  // wrong app leaves the wait in place for the right one.
  if (awaiting_ != from) return;
  // Cleared before the block runs, so a share started inside the block keeps its own wait. The
  // block itself stays stored; this reset is what limits a dispatch to one answer.
  awaiting_.reset();
  if (block_) block_(platform, succeed);
}

void HVShareFerrunHelp::resetForTesting() {
  block_ = nullptr;
  awaiting_.reset();
}

void HVInstallShareKit() {
  HVSetSharePhotoHook([](const std::string& photoUrl, std::shared_ptr<ui::ViewController> controller) {
    // Photos shared through the hook have nobody to inform, and the empty block keeps their answer
    // from reaching an earlier share's block.
    HVShareFerrunHelp::sharedInstance().sharePhotoWithPhotoUrl(photoUrl, std::move(controller), [](int, bool) {});
  });
  // Addresses opened by the social libraries' answers go through the application's own URL
  // delivery.
  HVSocialLibraries::shared().setAnswerOpener(
      [](const std::string& url) { return ui::Application::shared().deliverOpenURL(url); });
}

}  // namespace hv
