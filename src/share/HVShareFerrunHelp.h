#pragma once
// The app's one entry to sharing: builds the share item from what a screen shares (the app, a web page, a
// photo, a text), opens the share sheet or sends straight to one platform, and hands the platform's answer to
// the pending result block: one answer per dispatch, from the app dispatched to.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/HVShareMode.h"
#include "api/HVSocialLibraries.h"
#include "share/FRShareItem.h"

namespace ui {
class ViewController;
}

namespace hv {

class HVShareFerrunHelp {
 public:
  // Direct share types, each selecting one platform.
  enum ShareType { WeChatSession = 0, WeChatTimeline = 1, Weibo = 2, QQ = 3, Qzone = 4 };
  static constexpr double kErrorToastSeconds = 1;

  using Block = std::function<void(int platform, bool success)>;

  static HVShareFerrunHelp& sharedInstance();

  void shareAppBlock(Block block);
  // An empty address shows the "share_ferrun_error" toast and changes nothing.
  void shareWebWithHVShareMode(const HVShareMode& mode, Block block);
  // Straight to the platform of the share type; an empty address does nothing.
  void shareWebWithHVShareMode(const HVShareMode& mode, int shareType, Block block);
  // The composer of a one-key share is presented from `controller` (the key window's when null).
  void sharePhotoWithPhotoUrl(const std::string& photoUrl, std::shared_ptr<ui::ViewController> controller,
                              Block block);
  void shareWithText(const std::string& text, Block block);

  // A social app's answer, reported by the app's URL entry: reaches the pending block when it comes from the
  // app the last share went to and that share has had no answer yet.
  void setShareReturnBlockWithPlatform(int platform, bool succeed, HVSocialLibraries::App from);
  // The grid's dispatch: the platform chosen; the one-key share (16) awaits no answer.
  void dispatchedTo(int platform);

  static void shareWithFRShareItem(FRShareItem item);
  static void shareWithFRShareItem(FRShareItem item, int shareType);

  static FRShareItem webItem(const HVShareMode& mode);
  static FRShareItem appItem();
  // The site's download page: the base address followed by its path (a whole address stands as it is).
  static std::string downloadLink();
  static FRShareItem photoItem(const std::string& photoUrl);
  static FRShareItem textItem(const std::string& text);
  // The platform code of a direct share type; nothing for an unknown one.
  static std::optional<int> platformOfShareType(int shareType);

  void resetForTesting();

 private:
  HVShareFerrunHelp() = default;

  Block block_;
  std::optional<HVSocialLibraries::App> awaiting_;
};

// Installs the share kit for the layers below it and the social apps' answers: called once at start.
void HVInstallShareKit();

}  // namespace hv
